#pragma once
// The start and quit rooms' share of the view: the bullet holes made once,
// and every display object's pool freed at the end (the flight's own view is
// SimFlightView).

void freeDisplayPools();
