#pragma once
// Pictures of the shell's 16-bit buffers against stored ones: the top-left
// part of a buffer as a PPM picture, and its comparison within a tolerance.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "toolbox/draw/TBBuffer.h"

namespace shelltest {

// A channel may differ this much, as another FreeType may shade an edge
// another way, on one pixel in a hundred.
inline constexpr int kPictureChannelTolerance = 24;

// The buffer's top-left width x height pixels (RGB555) as a PPM picture.
inline std::string PictureOf(const TBBuffer& buffer, int width, int height) {
  std::string picture = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = buffer.pixels() + y * buffer.stride() + x * 2;
      const uint32_t c = uint32_t(p[0] | p[1] << 8);
      picture += {char((c >> 10 & 31) << 3), char((c >> 5 & 31) << 3), char((c & 31) << 3)};
    }
  return picture;
}

// The picture against the stored file; this run's is kept in the test's
// scratch folder under the stored file's name.
inline void ExpectLikeStored(const std::string& picture, const std::string& stored, int width,
                             int height) {
  const std::string kept = ::testing::TempDir() + stored.substr(stored.find_last_of('/') + 1);
  std::ofstream(kept, std::ios::binary) << picture;
  std::ifstream in(stored, std::ios::binary);
  const std::string reference{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (reference.size() != picture.size()) {
    ADD_FAILURE() << "no stored picture " << stored << "; this run's is " << kept;
    return;
  }
  const size_t header = picture.size() - size_t(width * height * 3);
  int differing = 0;
  for (size_t i = header; i < picture.size(); i += 3)
    for (size_t k = 0; k < 3; ++k)
      if (std::abs(int(uint8_t(picture[i + k])) - int(uint8_t(reference[i + k]))) >
          kPictureChannelTolerance) {
        ++differing;
        break;
      }
  EXPECT_LE(differing, width * height / 100) << stored << "; this run's picture is " << kept;
}

}  // namespace shelltest
