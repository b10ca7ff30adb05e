#pragma once
// A theatre's ground from its source, all the way: its shorelines read, the
// water found, the land raised, the places levelled, and the height files
// and the place table written.

#include <string>

namespace reliefgen {

// Writes "<heightsStem>.png" (or the four quadrant bitmaps "<heightsStem>_NE.bmp"
// and so on) and the place table `placesPath`; false with a message.
bool makeGround(const std::string& sourcePath, const std::string& heightsStem,
                const std::string& placesPath, std::string& error);

}  // namespace reliefgen
