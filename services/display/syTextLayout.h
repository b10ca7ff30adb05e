#pragma once
// Word-wrapped text in a rectangle. Offsets count from the start of the
// text; a line ends after its last blank when the next word does not fit,
// at a CR LF pair, or just past the right edge when it holds no blank.

#include "Core/code/Point.h"
#include "Core/code/Rect.h"
#include "services/display/DisplayTextFont.h"

#include <cstddef>
#include <string_view>

// The offset where the line after the first one starts (0 for an empty text).
size_t syWrapLine(const RectI& rect, const DisplayTextFont& font, std::string_view text);
// Draws the lines from the upper-left corner down to the lower edge;
// returns the offset of the first character not drawn.
size_t syDrawWrappedText(DisplayTextCanvas& canvas, const RectI& rect, const DisplayTextFont& font,
                         std::string_view text);
int32_t syTextWidth(const DisplayTextFont& font, std::string_view text);  // no spacing
int32_t syTextHeight(const RectI& rect, const DisplayTextFont& font, std::string_view text);
// The offset of the first line that would start at or below the lower edge.
size_t syFitText(const RectI& rect, const DisplayTextFont& font, std::string_view text);
// The index of the character under the point, which moves to that
// character's origin; -1 when the point is outside the rectangle or no
// character is there.
int32_t syHitTestText(const RectI& rect, const DisplayTextFont& font, std::string_view text,
                      Point2I& point);
// The origin of the character at that index (the end of the text allowed);
// false for an index past the end.
bool syCharPosition(const RectI& rect, const DisplayTextFont& font, std::string_view text,
                    size_t index, Point2I& out);
