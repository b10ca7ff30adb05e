// fontbuild: rasterises an outline font into a game font (".pft") with its
// glyph sheets.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "gfx/GFXFont.h"
#include "tools/common/ParseNumber.h"
#include "tools/fontbuild/FontRaster.h"

namespace {

void printHelp() {
  std::puts(
      "usage: fontbuild [options] FONT OUTPUT\n"
      "\n"
      "Rasterises the outline font FONT (TrueType or another kind FreeType reads)\n"
      "into the game font OUTPUT (\".pft\"): the characters 32 to 255 of the\n"
      "Windows Latin-1 code page, one bit deep, in colour 255 on transparent 0\n"
      "(recolourable), cut from glyph sheets of up to 256 x 256 pixels.\n"
      "  --size N      the em size in pixels (4 to 64, default 12)\n"
      "  --fixed       every character as wide as the widest (for monospaced fonts)\n"
      "  --spacing N   pixels after every character (0)\n"
      "Exit status: 0 done, 1 a fault in the font or the output, 2 bad usage.");
}

}  // namespace

int main(int argc, char** argv) {
  RasterOptions options;
  int i = 1;
  for (; i < argc && std::string_view(argv[i]).starts_with("--"); ++i) {
    const std::string_view option = argv[i];
    const bool hasValue = i + 1 < argc;
    if (option == "--help") {
      printHelp();
      return 0;
    } else if (option == "--size" && hasValue &&
               tools::parseNumber(argv[i + 1], 4, 64, &options.pixelSize)) {
      ++i;
    } else if (option == "--spacing" && hasValue &&
               tools::parseNumber(argv[i + 1], 0, 16, &options.spacing)) {
      ++i;
    } else if (option == "--fixed") {
      options.fixedWidth = true;
    } else {
      printHelp();
      return 2;
    }
  }
  if (argc - i != 2) {
    printHelp();
    return 2;
  }
  GFXFont font;
  std::string error;
  if (!rasteriseFont(argv[i], options, font, error)) {
    std::fprintf(stderr, "fontbuild: %s\n", error.c_str());
    return 1;
  }
  if (!font.storeFile(argv[i + 1])) {
    std::fprintf(stderr, "fontbuild: cannot write %s\n", argv[i + 1]);
    return 1;
  }
  return 0;
}
