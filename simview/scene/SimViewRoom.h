#pragma once
// What the simulation room's hooks get from the view: the flight's
// viewport made on the display's surface, held by the game's view holder,
// drawn, refitted after display changes and deleted; where the viewer is;
// the cockpit's redraw. And the start and quit rooms' share: the bullet
// holes made once, and every display object's pool freed at the end.

void installSimViewHooks();
void freeDisplayPools();
