#pragma once
// The labels a Fly Now flight may ask for: each aircraft in sight has its
// type written by it (and a network player's aircraft its player's name),
// in the status line's font, over the scene just drawn.

#include <string>

class GFXFont;
class GFXSurface;
class SimViewport;
namespace aircraft {
class Aircraft;
}

// What an aircraft's label says; empty for one that has none.
std::string aircraftLabel(const aircraft::Aircraft& a);
// Draws the label of every aircraft the viewport sees, once its frame is
// drawn; the surface is locked.
void drawAircraftLabels(GFXSurface& surface, GFXFont& font, SimViewport& viewport);
