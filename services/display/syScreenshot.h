#pragma once
// Screenshots of the display surface as 24-bit Windows bitmaps.

#include <cstdint>
#include <string>
#include <vector>

// Rows of R, G, B bytes, top row first, as an uncompressed 24-bit bitmap
// file (bottom-up rows of B, G, R padded to four bytes), written by the
// graphics library's bitmap writer. False when the size is not one a bitmap
// may have, the pixels are too few or the file cannot be written.
bool syWriteBitmap24(const std::string& path, int32_t width, int32_t height,
                     const std::vector<uint8_t>& rgb);
// Writes the display surface to "pic%05d.bmp" (in the current folder).
bool sySaveScreenshot(int32_t number);
