#pragma once
// One frame's data in a toolkit bitmap file: width and height, the method
// (stored or LZ), the lengths and the bytes; rows stored without padding
// are spread to the frame's stride.

#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr uint8_t kTBFrameStored = 0;
inline constexpr uint8_t kTBFrameLZ = 3;
inline constexpr uint8_t kTBFrameNewLayout = 0x80;  // method bit: both lengths follow
inline constexpr uint8_t kTBFrameMethodMask = 0x7F;

struct TBDecodedFrame {
  int16_t width = 0, height = 0, stride = 0;
  std::vector<uint8_t> pixels;  // stride x height, top row first
};

// Reads the frame at the start of `data` (size bytes, the rest of its
// chunk). oldLayout: a file of version 1000 or below. False for a frame cut
// short, a stored length beyond the data, a size whose stride does not fit
// 16 bits, or damaged LZ tokens; the frame is then left empty.
bool TBReadFrameData(const uint8_t* data, size_t size, bool oldLayout, int bytesPerPixel,
                     TBDecodedFrame* frame);

// The frame's data as the reader takes it (new layout); LZ when that is
// shorter, else stored.
std::vector<uint8_t> TBWriteFrameData(int width, int height, int bytesPerPixel,
                                      const uint8_t* pixels, int32_t stride, bool allowLZ);
