#pragma once
// Small terrain inputs for the builder and texture tests: tiles whose four
// quarters are plain colours standing for the name's class letters, and
// 24-bit height bitmaps.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace terraintest {

// The palette index that stands for a class letter in the fixture tiles.
uint8_t classColour(char letter);
// 256 entries of blue, green, red, 0, every colour distinct.
const uint8_t* fixtureColourTable();

// A MIP file of an n x n tile (with every reduced level) whose quarters show
// the colours of the name's first four letters (quarters: 0 low x high y,
// 1 high x high y, 2 low x low y, 3 high x low y).
std::vector<uint8_t> tileFile(const std::string& name, int n = 128);
// Writes "<name>.bmp" for every name into the folder.
void writeTiles(const std::string& folder, const std::vector<std::string>& names);

// A 24-bit Windows bitmap of 128 x 128 pixels with blue = value(i, j), row 0
// the lowest.
std::vector<uint8_t> heightBitmap(const std::function<uint8_t(int i, int j)>& value);

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> readBytes(const std::string& path);

}  // namespace terraintest
