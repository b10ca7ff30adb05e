#pragma once
// A greyscale PNG of heights in metres (16 bits, or 8), read sample for sample.

#include <cstdint>
#include <string>
#include <vector>

struct HeightImage {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint16_t> samples;  // width x height, top row (north) first
};

// False with a message when the file is not a greyscale PNG libpng reads.
bool readHeightPng(const std::string& name, HeightImage& image, std::string& error);
