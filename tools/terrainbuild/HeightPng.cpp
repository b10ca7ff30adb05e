/*
 * Loads a greyscale PNG into a HeightImage through libpng. readHeightPng owns the file handle and
 * the libpng structs, readGuarded sets the jump point for libpng's errors, and readRows checks the
 * format and copies the samples. The image is filled as rows arrive, so after a false return it
 * may already hold a size and some rows.
 */
#include "tools/terrainbuild/HeightPng.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace {

constexpr png_uint_32 kMaxSide = 16384;

// Reads the opened file's rows; a libpng error jumps back to the caller's
// setjmp, so the reading keeps its state out of the caller's frame.
bool readRows(png_structp png, png_infop info, HeightImage& image, std::string& error) {
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  const int colourType = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  if ((colourType != PNG_COLOR_TYPE_GRAY && colourType != PNG_COLOR_TYPE_GRAY_ALPHA) ||
      width == 0 || height == 0 || width > kMaxSide || height > kMaxSide ||
      png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) {
    error = "not a plain greyscale PNG of at most 16384 pixels a side";
    return false;
  }
  // The conversions must be requested before png_read_update_info, because the row size asked for
  // next has to describe the converted row: one sample a pixel, of one or two bytes.
  if (depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_strip_alpha(png);
  png_read_update_info(png, info);
  std::vector<png_byte> row(png_get_rowbytes(png, info));
  image.width = int32_t(width);
  image.height = int32_t(height);
  image.samples.assign(size_t(width) * height, 0);
  for (png_uint_32 y = 0; y < height; ++y) {
    png_read_row(png, row.data(), nullptr);
    // PNG stores 16-bit samples high byte first: bytes 1 and 44 give 1 x 256 + 44 = 300. Shallower
    // samples have become single bytes by now.
    for (png_uint_32 x = 0; x < width; ++x)
      image.samples[size_t(y) * width + x] =
          depth == 16 ? uint16_t(row[2 * x] << 8 | row[2 * x + 1]) : row[x];
  }
  png_read_end(png, nullptr);
  return true;
}

// The only frame with a setjmp: nothing in it changes after the jump point.
bool readGuarded(png_structp png, png_infop info, FILE* file, HeightImage& image,
                 std::string& error) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  return readRows(png, info, image, error);
}

}  // namespace

bool readHeightPng(const std::string& name, HeightImage& image, std::string& error) {
  FILE* file = std::fopen(name.c_str(), "rb");
  if (!file) {
    error = "cannot open " + name;
    return false;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Set before reading, because a libpng jump returns without a message of its own; readRows
  // overwrites it when it refuses the format.
  error = "cannot read it as a PNG";
  const bool ok = info && readGuarded(png, info, file, image, error);
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  std::fclose(file);
  if (!ok) error = name + ": " + error;
  return ok;
}
