#pragma once
// A PNG file read into rows of 8-bit red, green, blue and alpha.

#include <cstdint>
#include <string>
#include <vector>

struct RgbaImage {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;  // width x height x {r, g, b, a}, top row first

  const uint8_t* at(int32_t x, int32_t y) const {
    return &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
  }
};

// False with a message when the file is not a PNG the library can read.
bool readPng(const std::string& name, RgbaImage& image, std::string& error);
