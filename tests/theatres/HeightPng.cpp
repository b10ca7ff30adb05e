/*
 * Decodes a greyscale PNG with libpng into one array of 16-bit samples and refuses other formats
 * through the return value.
 */
#include "tests/theatres/HeightPng.h"

#include <png.h>

#include <cstdio>

bool readHeightPng(const std::string& path, HeightImage& out) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  std::vector<png_bytep> rows;
  std::vector<uint8_t> bytes;
  // With no handlers given, libpng reports an error by jumping back here with a nonzero value; the
  // block is then skipped and ok stays false. The vectors are declared above it so that the jump
  // passes over no destructor.
  if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_read_info(png, info);
    if (png_get_bit_depth(png, info) == 16 &&
        png_get_color_type(png, info) == PNG_COLOR_TYPE_GRAY) {
      out.width = int(png_get_image_width(png, info));
      out.height = int(png_get_image_height(png, info));
      bytes.resize(size_t(out.width) * size_t(out.height) * 2);
      rows.resize(size_t(out.height));
      for (int r = 0; r < out.height; ++r)
        rows[size_t(r)] = &bytes[size_t(r) * size_t(out.width) * 2];
      png_read_image(png, rows.data());
      out.samples.resize(size_t(out.width) * size_t(out.height));
      // PNG stores the high byte first: 0x12, 0x34 becomes 0x1234.
      for (size_t k = 0; k < out.samples.size(); ++k)
        out.samples[k] = uint16_t(bytes[2 * k] << 8 | bytes[2 * k + 1]);
      ok = true;
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return ok;
}
