#pragma once
// Reads back a 16-bit greyscale PNG of the relief generator, for the tests.

#include <cstdint>
#include <string>
#include <vector>

struct HeightImage {
  int width = 0, height = 0;
  std::vector<uint16_t> samples;  // top row first

  uint16_t at(int column, int row) const { return samples[size_t(row) * size_t(width) + column]; }
};

// False when the file is not a 16-bit greyscale PNG.
bool readHeightPng(const std::string& path, HeightImage& out);
