#pragma once
// The in-flight chat console of a network game: the last lines of the chat
// log at the top of the screen, the entry line at its foot while the player
// types, and the other players' names over their aircraft. It lives while
// the simulation room runs and draws after the scene.

#include <cstddef>
#include <cstdint>

#include "Core/code/Point.h"
#include "Core/code/Rect.h"

class SkyLighting;

// Where console row `row` is drawn with a font `fontHeight` pixels high and
// `charWidth` wide, for a row of `length` characters.
RectI chatRowRect(int row, int fontHeight, int charWidth, int length, int screenWidth);
// Where the entry line of `length` characters is drawn, two rows above the foot.
RectI chatEntryRect(int fontHeight, int charWidth, int length, int screenWidth, int screenHeight);
// "ALL> ", the entry and, in the first ten frames of every twenty, the cursor.
void chatEntryText(const char* entry, uint32_t frame, char* out, size_t size);
// The box of a name label centred on the aircraft's screen point, raised
// above it; false when the box would be too small to show.
bool nameLabelRect(const Point2I& at, int nameLength, int charWidth, int fontHeight,
                   int screenHeight, RectI* out);
// The console's text colour for the sky's light level: 16 below half light, else 127.
uint8_t consoleColourFor(float skyLevel);

// Entering and leaving the simulation room: the console's fonts and its two
// keys (name labels, console colour); the flight's sky sets its colour.
void createChatConsole(const SkyLighting* sky);
void destroyChatConsole();
// Each frame: the colour follows the sky; then the rows, the entry line and
// the name labels are drawn on the display surface.
void updateConsoleColour();
void drawChatConsole();
