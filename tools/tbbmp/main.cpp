// tbbmp: writes a toolkit bitmap (version 1001) drawn from a picture
// description or taken from a PNG, then reads it back and describes it.

#include <cstdio>
#include <map>
#include <string>
#include <string_view>

#include "toolbox/bitmaps/TBBitmap.h"
#include "toolbox/bitmaps/TBBitmapWriter.h"
#include "tools/common/ReadFile.h"
#include "tools/common/WriteFile.h"
#include "tools/imgconv/PngImage.h"
#include "tools/tbbmp/PictureScript.h"

namespace {

void printHelp() {
  std::puts(
      "usage: tbbmp [options] SOURCE OUTPUT\n"
      "\n"
      "Writes the toolkit bitmap OUTPUT (version 1001) from SOURCE: a PNG image\n"
      "(\".png\") or a picture description, one command a line:\n"
      "  depth 8|16               the pixels' depth (default 8)\n"
      "  colour INDEX #RRGGBB     a palette entry (8-bit bitmaps carry the palette)\n"
      "  map INDEX INDEX          an entry of the remap table (\"MAP:\")\n"
      "  font FILE                the toolkit font (\"TBF:\") of the text commands\n"
      "  frame W H                starts a frame, all colour 0 (transparent)\n"
      "  fill COLOUR | rect X Y W H COLOUR | outline X Y W H COLOUR\n"
      "  gradient X Y W H COLOUR COLOUR [across]\n"
      "  text X Y COLOUR TEXT\n"
      "A colour is a palette index, or #RRGGBB in a 16-bit picture; '#' at the\n"
      "start of a line begins a comment. The bitmap written is read back and\n"
      "its frames listed.\n"
      "  --depth 8|16  for a PNG: 16-bit RGB555, or 8 bits with a palette of its\n"
      "                colours (at most 255; default 16). Pixels with alpha\n"
      "                below 128 become 0, which draws as transparent.\n"
      "  --lz          frames packed with the LZ method where that is shorter\n"
      "Exit status: 0 done, 1 a fault in the source or the output, 2 bad usage.");
}

bool fromPng(const std::string& name, int depth, Picture& picture, std::string& error) {
  RgbaImage image;
  if (!readPng(name, image, error)) return false;
  picture.bytesPerPixel = depth / 8;
  PictureFrame f;
  f.width = image.width;
  f.height = image.height;
  f.stride = (image.width * picture.bytesPerPixel + 3) & ~3;
  f.pixels.assign(size_t(f.stride) * size_t(f.height), 0);
  std::map<uint32_t, uint8_t> colours;
  for (int32_t y = 0; y < image.height; ++y)
    for (int32_t x = 0; x < image.width; ++x) {
      const uint8_t* p = image.at(x, y);
      if (p[3] < 128) continue;
      uint8_t* out =
          &f.pixels[size_t(y) * size_t(f.stride) + size_t(x) * size_t(picture.bytesPerPixel)];
      if (depth == 16) {
        const uint16_t c = uint16_t((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
        out[0] = uint8_t(c);
        out[1] = uint8_t(c >> 8);
        continue;
      }
      const uint32_t rgb = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
      auto [at, added] = colours.try_emplace(rgb, uint8_t(colours.size() + 1));
      if (added && colours.size() > 255) {
        error = "the image has more than 255 colours; use --depth 16";
        return false;
      }
      picture.palette[at->second] = {p[0], p[1], p[2], 0};
      *out = at->second;
    }
  picture.hasPalette = depth == 8;
  picture.frames.push_back(std::move(f));
  return true;
}

bool describe(const std::string& name) {
  TBBitmap* bitmap = TBBitmap::Create(name.c_str(), kTBBitmapLoadAll);
  if (bitmap == nullptr || bitmap->frameCount() == 0) {
    std::fprintf(stderr, "tbbmp: %s does not read back\n", name.c_str());
    if (bitmap != nullptr) bitmap->Release();
    return false;
  }
  std::printf("%s: %d frame(s), %d-bit%s%s\n", name.c_str(), bitmap->frameCount(),
              bitmap->bytesPerPixel() * 8, bitmap->palette() != nullptr ? ", palette" : "",
              bitmap->remapTable() != nullptr ? ", map" : "");
  for (int32_t i = 0; i < bitmap->frameCount(); ++i)
    if (const TBBitmapFrame* f = bitmap->GetFrame(i))
      std::printf("  frame %d: %d x %d\n", i, f->width, f->height);
  bitmap->Release();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int depth = 16;
  bool lz = false;
  int i = 1;
  for (; i < argc && std::string_view(argv[i]).starts_with("--"); ++i) {
    const std::string_view option = argv[i];
    if (option == "--help") {
      printHelp();
      return 0;
    } else if (option == "--depth" && i + 1 < argc &&
               (std::string_view(argv[i + 1]) == "8" || std::string_view(argv[i + 1]) == "16")) {
      depth = std::string_view(argv[++i]) == "8" ? 8 : 16;
    } else if (option == "--lz") {
      lz = true;
    } else {
      printHelp();
      return 2;
    }
  }
  if (argc - i != 2) {
    printHelp();
    return 2;
  }
  const std::string source = argv[i], output = argv[i + 1];
  Picture picture;
  std::string error;
  bool ok;
  if (source.size() > 4 && source.compare(source.size() - 4, 4, ".png") == 0) {
    ok = fromPng(source, depth, picture, error);
  } else {
    std::string text;
    const size_t slash = source.find_last_of('/');
    ok = tools::readFile(source, text) &&
         drawPicture(text, slash == std::string::npos ? "" : source.substr(0, slash + 1), picture,
                     error);
    if (!ok && error.empty()) error = "cannot read " + source;
  }
  if (!ok) {
    std::fprintf(stderr, "tbbmp: %s: %s\n", source.c_str(), error.c_str());
    return 1;
  }
  std::vector<TBBitmapSourceFrame> frames;
  for (const PictureFrame& f : picture.frames)
    frames.push_back({f.width, f.height, f.stride, f.pixels.data()});
  const bool eightBit = picture.bytesPerPixel == 1;
  const std::vector<uint8_t> file =
      TBBuildBitmapFile(frames, picture.bytesPerPixel, eightBit ? picture.palette : nullptr,
                        eightBit && picture.hasMap ? picture.map : nullptr, lz);
  if (!tools::writeFile(output, file)) {
    std::fprintf(stderr, "tbbmp: cannot write %s\n", output.c_str());
    return 1;
  }
  return describe(output) ? 0 : 1;
}
