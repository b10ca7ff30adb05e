// tbfont: rasterises an outline font into a toolkit font ("TBF:" version
// 1002), then reads it back and shows what it holds.

#include <cstdio>
#include <string>
#include <string_view>

#include "toolbox/fonts/TBFontData.h"
#include "tools/common/ParseNumber.h"
#include "tools/common/ReadFile.h"
#include "tools/common/WriteFile.h"
#include "tools/tbfont/TBFontRaster.h"

namespace {

void printHelp() {
  std::puts(
      "usage: tbfont [options] FONT OUTPUT\n"
      "       tbfont --dump FILE\n"
      "\n"
      "Rasterises the outline font FONT (TrueType or another kind FreeType reads)\n"
      "into the toolkit font OUTPUT (\"TBF:\" version 1002): the characters 32 to\n"
      "255 of the Windows Latin-1 code page, each placed from the top of the line.\n"
      "The font written is read back and described.\n"
      "  --size N      the em size in pixels (4 to 64, default 12)\n"
      "  --coverage    8-bit anti-aliased coverage (default: one bit a pixel)\n"
      "  --name TEXT   the font's name (default: the family name; 30 characters)\n"
      "  --dump FILE   lists the glyphs of a toolkit font file\n"
      "Exit status: 0 done, 1 a fault in the font or the output, 2 bad usage.");
}

// Prints the font's name and flags, and with `glyphs` every glyph with
// pixels or an advance.
bool dump(const std::string& name, bool glyphs) {
  std::string bytes;
  TBFontData font;
  if (!tools::readFile(name, bytes) || bytes.size() < 8 || bytes.compare(0, 4, "TBF:") != 0 ||
      !TBParseFont(reinterpret_cast<const uint8_t*>(bytes.data()) + 8, bytes.size() - 8, &font)) {
    std::fprintf(stderr, "tbfont: %s is no toolkit font\n", name.c_str());
    return false;
  }
  std::printf("%s: \"%s\", version %u, %s, line height %u, %zu bytes of glyphs\n", name.c_str(),
              font.name, font.version, font.coverage() ? "coverage" : "one bit",
              font.glyphs[0].height, font.data.size());
  for (int c = 0; glyphs && c < kTBFontGlyphs; ++c) {
    const TBGlyph& g = font.glyphs[c];
    if (g.advance == 0 && g.width == 0) continue;
    std::printf("  %3d %c  %2u x %2u at (%d, %d), advance %u\n", c, c > 32 && c < 127 ? c : ' ',
                g.width, g.rows, g.xOffset, g.yOffset, g.advance);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  TBFontRasterOptions options;
  int i = 1;
  for (; i < argc && std::string_view(argv[i]).starts_with("--"); ++i) {
    const std::string_view option = argv[i];
    const bool hasValue = i + 1 < argc;
    if (option == "--help") {
      printHelp();
      return 0;
    } else if (option == "--dump" && hasValue && argc == 3) {
      return dump(argv[i + 1], true) ? 0 : 1;
    } else if (option == "--size" && hasValue &&
               tools::parseNumber(argv[i + 1], 4, 64, &options.pixelSize)) {
      ++i;
    } else if (option == "--name" && hasValue) {
      options.name = argv[++i];
    } else if (option == "--coverage") {
      options.coverage = true;
    } else {
      printHelp();
      return 2;
    }
  }
  if (argc - i != 2) {
    printHelp();
    return 2;
  }
  TBFontData font;
  std::string error;
  if (!rasteriseToolkitFont(argv[i], options, font, error)) {
    std::fprintf(stderr, "tbfont: %s\n", error.c_str());
    return 1;
  }
  const std::vector<uint8_t> file = TBBuildFontFile(font);
  if (!tools::writeFile(argv[i + 1], file)) {
    std::fprintf(stderr, "tbfont: cannot write %s\n", argv[i + 1]);
    return 1;
  }
  return dump(argv[i + 1], false) ? 0 : 1;
}
