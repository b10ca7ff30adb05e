#include "tools/imgconv/PngImage.h"

#include <png.h>

#include <cstring>

bool readPng(const std::string& name, RgbaImage& image, std::string& error) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, name.c_str())) {
    error = png.message;
    return false;
  }
  png.format = PNG_FORMAT_RGBA;
  if (png.width == 0 || png.height == 0 || png.width > 8192 || png.height > 8192) {
    png_image_free(&png);
    error = "the image is larger than 8192 pixels a side";
    return false;
  }
  image.width = int32_t(png.width);
  image.height = int32_t(png.height);
  image.pixels.assign(PNG_IMAGE_SIZE(png), 0);
  if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
    error = png.message;
    png_image_free(&png);
    return false;
  }
  return true;
}
