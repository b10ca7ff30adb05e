// imgconv: converts a PNG image into a "PBMP" or a Windows bitmap, its
// colours mapped to the nearest allowed colours of the game's palette.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "gfx/GFXBitmap.h"
#include "gfx/GFXPalette.h"
#include "tools/common/ParseNumber.h"
#include "tools/imgconv/ImageConvert.h"
#include "tools/imgconv/PngImage.h"

namespace {

void printHelp() {
  std::puts(
      "usage: imgconv [options] INPUT.png OUTPUT\n"
      "\n"
      "Converts the PNG image INPUT into the bitmap OUTPUT: a \"PBMP\", or with\n"
      "--bmp a Windows bitmap. 8-bit bitmaps take each colour's nearest allowed\n"
      "colour of the palette (colours 10 to 245, or black).\n"
      "  --palette FILE     the palette to map to (needed for 8 bits)\n"
      "  --depth 8|24       bits a pixel (8)\n"
      "  --mips N           N detail levels, each half the size of the one before\n"
      "                     (1 to 9; 8 bits, sides divisible by 2 for each level)\n"
      "  --palette-id N     the id of the palette record it is drawn with (-1)\n"
      "  --transparent      alpha below 128 becomes colour 0, drawn as transparent\n"
      "  --embed-palette    store the palette in the \"PBMP\" too\n"
      "  --bmp              write a Windows bitmap\n"
      "Exit status: 0 done, 1 a fault in the input or the output, 2 bad usage.");
}

}  // namespace

int main(int argc, char** argv) {
  ConvertOptions options;
  const char* paletteName = nullptr;
  bool windows = false, embed = false;
  int i = 1;
  for (; i < argc && std::string_view(argv[i]).starts_with("--"); ++i) {
    const std::string_view option = argv[i];
    const bool hasValue = i + 1 < argc;
    if (option == "--help") {
      printHelp();
      return 0;
    } else if (option == "--palette" && hasValue) {
      paletteName = argv[++i];
    } else if (option == "--depth" && hasValue &&
               tools::parseNumber(argv[i + 1], 8, 24, &options.bitDepth)) {
      ++i;
    } else if (option == "--mips" && hasValue &&
               tools::parseNumber(argv[i + 1], 1, 9, &options.detailLevels)) {
      ++i;
    } else if (option == "--palette-id" && hasValue &&
               tools::parseNumber(argv[i + 1], -1, 65534, &options.paletteId)) {
      ++i;
    } else if (option == "--transparent") {
      options.transparent = true;
    } else if (option == "--embed-palette") {
      embed = true;
    } else if (option == "--bmp") {
      windows = true;
    } else {
      printHelp();
      return 2;
    }
  }
  if (argc - i != 2) {
    printHelp();
    return 2;
  }
  const char* input = argv[i];
  const char* output = argv[i + 1];

  std::unique_ptr<GFXPalette> palette;
  if (paletteName != nullptr) {
    palette.reset(GFXPalette::loadFile(paletteName));
    if (!palette) {
      std::fprintf(stderr, "imgconv: cannot read the palette %s\n", paletteName);
      return 1;
    }
  }
  RgbaImage image;
  std::string error;
  if (!readPng(input, image, error)) {
    std::fprintf(stderr, "imgconv: %s: %s\n", input, error.c_str());
    return 1;
  }
  std::unique_ptr<GFXBitmap> bitmap(convertImage(image, palette.get(), options, error));
  if (!bitmap) {
    std::fprintf(stderr, "imgconv: %s: %s\n", input, error.c_str());
    return 1;
  }
  // A Windows bitmap's colour table comes from the palette.
  if (palette && options.bitDepth == 8 && (windows || embed)) bitmap->palette = palette.release();
  uint32_t flags = windows ? GFXBitmap::kWriteWindows : (embed ? GFXBitmap::kWritePalette : 0);
  if (windows && options.detailLevels > 1) {
    std::fprintf(stderr, "imgconv: a Windows bitmap has no detail levels\n");
    return 2;
  }
  if (!writeBitmapToFile(bitmap.get(), output, flags)) {
    std::fprintf(stderr, "imgconv: cannot write %s\n", output);
    return 1;
  }
  return 0;
}
