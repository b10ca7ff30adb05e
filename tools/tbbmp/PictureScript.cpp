/*
 * Paints pictures from a text description, one command a line, and copies each finished drawing
 * buffer into the picture's frame list. A frame line finishes the frame before it and opens a new
 * buffer; the drawing commands act on the open buffer and fail without one. Depth, palette and
 * font are state that later lines use, so they have to be set before the drawing that depends on
 * them. The last frame is finished once all lines are read.
 */
#include "tools/tbbmp/PictureScript.h"

#include <cstdlib>
#include <memory>
#include <sstream>

#include "toolbox/draw/TBBuffer.h"
#include "toolbox/fonts/TBFont.h"
#include "tools/common/SourceLines.h"

namespace {

struct Rgb {
  int red = 0, green = 0, blue = 0;
};

// Owns the open buffer and one font reference, and writes into a picture that must outlive it. A
// null buffer means that no frame is open.
class Painter {
 public:
  Painter(const std::string& folder, Picture& picture) : folder_(folder), picture_(picture) {}
  ~Painter() {
    // After a failed line the open frame still lands in the picture; after a normal end there is
    // nothing left to finish.
    Finish();
    if (font_ != nullptr) font_->Release();
  }

  bool Line(const std::string& line, std::string& error);
  void Finish();

 private:
  bool Colour(const std::string& word, uint32_t* colour, Rgb* rgb) const;
  void Gradient(int x, int y, int w, int h, const std::string& a, const std::string& b,
                bool across);
  bool NeedFrame(std::string& error) const;

  std::string folder_;
  Picture& picture_;
  std::unique_ptr<TBBuffer> buffer_;
  TBFont* font_ = nullptr;
};

bool parseHex(const std::string& word, Rgb* rgb) {
  if (word.size() != 7 || word[0] != '#') return false;
  char* end = nullptr;
  const long v = std::strtol(word.c_str() + 1, &end, 16);
  if (*end != 0) return false;
  *rgb = {int(v >> 16) & 255, int(v >> 8) & 255, int(v) & 255};
  return true;
}

// Base 10, so "010" is ten. The whole word must be a number, and out is left alone on failure.
bool parseInt(const std::string& word, int low, int high, int* out) {
  char* end = nullptr;
  const long v = std::strtol(word.c_str(), &end, 10);
  if (word.empty() || *end != 0 || v < low || v > high) return false;
  *out = int(v);
  return true;
}

// Drops the low three bits of each channel: 200, 100, 50 become 25, 12, 6, packed as 0x6586.
uint16_t rgb555(const Rgb& c) {
  return uint16_t((c.red >> 3) << 10 | (c.green >> 3) << 5 | (c.blue >> 3));
}

}  // namespace

// A number from 0 to 255 is a palette index at either depth; at 16 bits it becomes the colour that
// entry holds at this moment. #RRGGBB works only at 16 bits, since an 8-bit picture stores
// indexes.
bool Painter::Colour(const std::string& word, uint32_t* colour, Rgb* rgb) const {
  int index = 0;
  if (parseInt(word, 0, 255, &index)) {
    const TBPaletteEntry& e = picture_.palette[index];
    *rgb = {e.red, e.green, e.blue};
    *colour = picture_.bytesPerPixel == 2 ? kTBRGBColour | rgb555(*rgb) : uint32_t(index);
    return true;
  }
  if (picture_.bytesPerPixel == 2 && parseHex(word, rgb)) {
    *colour = kTBRGBColour | rgb555(*rgb);
    return true;
  }
  return false;
}

void Painter::Gradient(int x, int y, int w, int h, const std::string& a, const std::string& b,
                       bool across) {
  uint32_t from = 0, to = 0;
  Rgb ra, rb;
  // The results are ignored because Line has already resolved both words before calling.
  Colour(a, &from, &ra);
  Colour(b, &to, &rb);
  const int steps = across ? w : h;
  buffer_->SetFlags(kTBFill);
  for (int i = 0; i < steps; ++i) {
    // Dividing by steps - 1 makes the last strip hit the end colour exactly; a single strip takes
    // the start colour instead of dividing by zero.
    const int num = steps > 1 ? i : 0, den = steps > 1 ? steps - 1 : 1;
    uint32_t colour;
    if (picture_.bytesPerPixel == 2) {
      const Rgb c{ra.red + (rb.red - ra.red) * num / den,
                  ra.green + (rb.green - ra.green) * num / den,
                  ra.blue + (rb.blue - ra.blue) * num / den};
      colour = kTBRGBColour | rgb555(c);
    } else {
      // Blends the index, not the colour, so the palette entries between the two ends should form
      // a ramp. Five steps from 10 to 20 give 10, 12, 15, 17, 20.
      colour = uint32_t(int(from) + (int(to) - int(from)) * num / den);
    }
    buffer_->SetColor(colour);
    buffer_->DrawRect(across ? TBRect{x + i, y, 1, h} : TBRect{x, y + i, w, 1});
  }
}

bool Painter::NeedFrame(std::string& error) const {
  if (buffer_ == nullptr) error = "no frame started";
  return buffer_ != nullptr;
}

void Painter::Finish() {
  if (buffer_ == nullptr) return;
  PictureFrame f;
  f.width = buffer_->width();
  f.height = buffer_->height();
  f.stride = buffer_->stride();
  // Copies whole strides, so any padding at the end of a row comes along.
  f.pixels.assign(buffer_->pixels(), buffer_->pixels() + size_t(f.stride) * size_t(f.height));
  picture_.frames.push_back(std::move(f));
  buffer_.reset();
}

bool Painter::Line(const std::string& line, std::string& error) {
  std::istringstream in(line);
  std::string command;
  if (!(in >> command) || command[0] == '#') return true;
  std::vector<std::string> w;
  for (std::string word; in >> word;) w.push_back(word);
  int n[4] = {};
  // Parses the first count words into n, all against the same limits.
  auto numbers = [&](size_t count, int low, int high) {
    if (w.size() < count) return false;
    for (size_t i = 0; i < count; ++i)
      if (!parseInt(w[i], low, high, &n[i])) return false;
    return true;
  };
  uint32_t colour = 0;
  Rgb rgb;
  if (command == "depth" && w.size() == 1 && (w[0] == "8" || w[0] == "16")) {
    // Colours follow the current depth while an open buffer keeps the depth it was made with, so
    // this line belongs before the first frame.
    picture_.bytesPerPixel = w[0] == "8" ? 1 : 2;
  } else if (command == "colour" && w.size() == 2 && numbers(1, 0, 255) && parseHex(w[1], &rgb)) {
    picture_.palette[n[0]] = {uint8_t(rgb.red), uint8_t(rgb.green), uint8_t(rgb.blue), 0};
    picture_.hasPalette = true;
  } else if (command == "map" && w.size() == 2 && numbers(2, 0, 255)) {
    picture_.map[n[0]] = uint8_t(n[1]);
    picture_.hasMap = true;
  } else if (command == "font" && w.size() == 1) {
    if (font_ != nullptr) font_->Release();
    // The old font is released first. If loading fails, font_ is null and the destructor has
    // nothing to release twice.
    font_ = TBFont::Create((folder_ + w[0]).c_str());
    if (font_ == nullptr) error = "cannot read the toolkit font " + w[0];
    return font_ != nullptr;
  } else if (command == "frame" && w.size() == 2 && numbers(2, 1, 32767)) {
    // Saves the previous frame first, since assigning a new buffer destroys the old one.
    Finish();
    buffer_ = std::make_unique<TBBuffer>(n[0], n[1], picture_.bytesPerPixel * 8, true);
    buffer_->Clear(picture_.bytesPerPixel == 2 ? kTBRGBColour : 0);
    // The palette is copied when the frame opens, so colour lines after this do not reach the
    // buffer's copy.
    for (int i = 0; i < TBPalette::kEntries && buffer_->palette() != nullptr; ++i)
      buffer_->palette()->entries[i] = picture_.palette[i];
  } else if (command == "fill" && w.size() == 1 && Colour(w[0], &colour, &rgb)) {
    if (!NeedFrame(error)) return false;
    buffer_->Clear(colour);
  } else if ((command == "rect" || command == "outline") && w.size() == 5 &&
             numbers(4, -32768, 32767) && Colour(w[4], &colour, &rgb)) {
    if (!NeedFrame(error)) return false;
    // The fill flag stays set on the buffer between commands, so it is set or cleared each time.
    if (command == "rect")
      buffer_->SetFlags(kTBFill);
    else
      buffer_->ClearFlags(kTBFill);
    buffer_->SetColor(colour);
    buffer_->DrawRect({n[0], n[1], n[2], n[3]});
  } else if (command == "gradient" && (w.size() == 6 || (w.size() == 7 && w[6] == "across")) &&
             numbers(4, -32768, 32767) && Colour(w[4], &colour, &rgb) &&
             Colour(w[5], &colour, &rgb)) {
    if (!NeedFrame(error)) return false;
    Gradient(n[0], n[1], n[2], n[3], w[4], w[5], w.size() == 7);
  } else if (command == "text" && w.size() >= 4 && numbers(2, -32768, 32767) &&
             Colour(w[2], &colour, &rgb)) {
    if (!NeedFrame(error)) return false;
    if (font_ == nullptr) {
      error = "text before a font";
      return false;
    }
    std::string text = w[3];
    for (size_t i = 4; i < w.size(); ++i) text += " " + w[i];
    buffer_->SetColor(colour);
    font_->DrawString(buffer_.get(), text, n[0], n[1]);
  } else {
    error = "cannot read \"" + line + "\"";
    return false;
  }
  return true;
}

bool drawPicture(const std::string& description, const std::string& folder, Picture& picture,
                 std::string& error) {
  // Starts the map as identity, so map lines need to list only the entries that differ.
  for (int i = 0; i < 256; ++i) picture.map[i] = uint8_t(i);
  Painter painter(folder, picture);
  if (!tools::readTextLines(description, error,
                            [&painter](const std::string& line, std::string& why) {
                              return painter.Line(line, why);
                            }))
    return false;
  // Has to come before the test below, or a description with a single frame would count as empty.
  painter.Finish();
  if (picture.frames.empty()) error = "the description draws no frame";
  return !picture.frames.empty();
}
