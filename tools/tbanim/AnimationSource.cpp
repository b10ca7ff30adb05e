/*
 * Turns a text description, line by line, into an animation's sequences, frame records and one
 * flat run of 16-bit command words shared by all frames. A frame line closes the frame before it
 * with an end word and records where its own commands start, so commands have to follow their
 * frame line. The last frame is closed after the last line. Label lines also work outside these
 * tables: they draw their text and write a bitmap file at once.
 */
#include "tools/tbanim/AnimationSource.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "toolbox/bitmaps/TBBitmapWriter.h"
#include "toolbox/draw/TBBuffer.h"
#include "toolbox/fonts/TBFont.h"
#include "tools/common/SourceLines.h"
#include "tools/common/WriteFile.h"

namespace {

// Base 0 lets strtol read "0x1F" as hexadecimal and "010" as octal 8. The whole word must be a
// number, and out is left alone on failure.
bool parseInt(const std::string& word, long low, long high, int32_t* out) {
  char* end = nullptr;
  const long v = std::strtol(word.c_str(), &end, 0);
  if (word.empty() || *end != 0 || v < low || v > high) return false;
  *out = int32_t(v);
  return true;
}

// TEXT drawn into a 16-bit bitmap of its size, 0 around the ink.
bool writeLabel(const std::string& file, const std::string& fontFile, const std::string& colour,
                const std::string& text, std::string& error) {
  char* end = nullptr;
  const long rgb =
      colour.size() == 7 && colour[0] == '#' ? std::strtol(colour.c_str() + 1, &end, 16) : -1;
  // A colour of the wrong shape gives -1 and stops here before end, still null, is read.
  if (rgb < 0 || *end != 0) {
    error = "a label's colour is #RRGGBB";
    return false;
  }
  TBFont* font = TBFont::Create(fontFile.c_str());
  if (font == nullptr) {
    error = "cannot read the toolkit font " + fontFile;
    return false;
  }
  // At least one pixel each way, even for a text that measures 0.
  const int32_t width = std::max(1, font->GetStringWidth(text, true));
  const int32_t height = std::max<int32_t>({1, font->lineHeight(), font->GetStringHeight(text)});
  TBBuffer buffer(width, height, 16, true);
  buffer.Clear(kTBRGBColour);
  // Each channel keeps its top five bits: #FF8000 becomes 31, 16 and 0, packed as 0x7E00.
  buffer.SetColor(kTBRGBColour |
                  uint32_t((rgb >> 19 & 31) << 10 | (rgb >> 11 & 31) << 5 | (rgb >> 3 & 31)));
  font->DrawString(&buffer, text, 0, 0);
  font->Release();
  const std::vector<uint8_t> bytes = TBBuildBitmapFile(
      {{width, height, buffer.stride(), buffer.pixels()}}, 2, nullptr, nullptr, true);
  if (!tools::writeFile(file, bytes)) {
    error = "cannot write " + file;
    return false;
  }
  return true;
}

class Reader {
 public:
  Reader(const std::string& folder, AnimationSource& source) : folder_(folder), s_(source) {}
  bool Line(const std::string& line, std::string& error);
  // Does nothing unless a frame is open, so the first frame line adds no stray end word.
  void EndFrame() {
    if (inFrame_) s_.animation.commands.push_back(kTBAnimEnd);
    inFrame_ = false;
  }

 private:
  bool Command(std::initializer_list<int32_t> words, std::string& error) {
    if (!inFrame_) {
      error = "a command before the first frame";
      return false;
    }
    // Negative numbers keep their low 16 bits, so -1 is stored as 65535.
    for (int32_t w : words) s_.animation.commands.push_back(uint16_t(w));
    return true;
  }

  std::string folder_;
  AnimationSource& s_;
  bool inFrame_ = false;
};

bool Reader::Line(const std::string& line, std::string& error) {
  std::istringstream in(line);
  std::string command;
  if (!(in >> command) || command[0] == '#') return true;
  std::vector<std::string> w;
  for (std::string word; in >> word;) w.push_back(word);
  int32_t n[8] = {};
  // Parses count words starting at from into the same slots of n. Slots not parsed stay 0, which
  // gives optional arguments their default, and a count of 0 succeeds.
  auto numbers = [&](size_t from, size_t count, long low, long high) {
    if (w.size() < from + count) return false;
    for (size_t i = 0; i < count; ++i)
      if (!parseInt(w[from + i], low, high, &n[from + i])) return false;
    return true;
  };
  constexpr long kMin = -32768, kMax = 32767, kWord = 65535;
  TBAnimData& a = s_.animation;
  if (command == "size" && w.size() == 2 && numbers(0, 2, 0, kWord)) {
    a.width = uint16_t(n[0]);
    a.height = uint16_t(n[1]);
  } else if (command == "bitmap" && w.size() == 2 && numbers(0, 1, 1, kWord)) {
    s_.tags[uint16_t(n[0])] = w[1];
  } else if (command == "label" && w.size() >= 5 && numbers(0, 1, 1, kWord)) {
    std::string text = w[4];
    // The words are joined by single spaces, so wider gaps in the source shrink to one.
    for (size_t i = 5; i < w.size(); ++i) text += " " + w[i];
    // The bitmap is written while the source is still being read, so it stays on disk if a later
    // line fails.
    if (!writeLabel(folder_ + w[1], folder_ + w[2], w[3], text, error)) return false;
    s_.tags[uint16_t(n[0])] = w[1];
  } else if (command == "sequence" && w.size() == 1 && numbers(0, 1, 1, kWord)) {
    // The number of frames so far is the index of the next one: after two frames the sequence
    // starts at frame 2.
    a.sequences.push_back({uint16_t(a.records.size()), uint16_t(n[0])});
  } else if (command == "frame" && w.size() == 4 && numbers(0, 4, kMin, kMax)) {
    // Has to come before the record is made, because the end word belongs to the previous frame.
    // If the first frame holds one line command of 6 words, its end word is the seventh and the
    // next frame starts at 7.
    EndFrame();
    a.records.push_back(
        {int16_t(n[0]), int16_t(n[1]), int16_t(n[2]), int16_t(n[3]), uint32_t(a.commands.size())});
    inFrame_ = true;
  } else if (command == "draw" && (w.size() == 4 || w.size() == 5) && numbers(0, 2, 0, kWord) &&
             numbers(2, 2, kMin, kMax) && numbers(4, w.size() - 4, 0, 15)) {
    return Command({kTBAnimBitmap, n[0], n[1], n[2], n[3], n[4]}, error);
  } else if (command == "rect" && (w.size() == 5 || w.size() == 6) && numbers(0, 4, kMin, kMax) &&
             numbers(4, w.size() - 4, 0, 0x7FFF)) {
    // The flag tells a fill in colour 0 from no fill at all, which is a plain 0.
    const int32_t fill = w.size() == 6 ? kTBAnimFillFirst | n[5] : 0;
    return Command({kTBAnimRect, n[0], n[1], n[2], n[3], n[4], fill}, error);
  } else if (command == "line" && w.size() == 5 && numbers(0, 4, kMin, kMax) &&
             numbers(4, 1, 0, 0x7FFF)) {
    return Command({kTBAnimLine, n[0], n[1], n[2], n[3], n[4]}, error);
  } else if (command == "sound" && w.size() == 1 && numbers(0, 1, 0, kWord)) {
    return Command({kTBAnimPlay, n[0]}, error);
  } else if (command == "sound" && w.size() == 3 && numbers(0, 3, 0, kWord)) {
    return Command({kTBAnimPlayWith, n[0], n[1], n[2]}, error);
  } else if (command == "stop" && w.size() == 1 && numbers(0, 1, 0, kWord)) {
    return Command({kTBAnimStop, n[0]}, error);
  } else {
    // Also reached by a known command with a wrong argument count or a number out of range.
    error = "cannot read \"" + line + "\"";
    return false;
  }
  return true;
}

}  // namespace

bool readAnimationSource(const std::string& text, const std::string& folder,
                         AnimationSource& source, std::string& error) {
  Reader reader(folder, source);
  if (!tools::readTextLines(text, error, [&reader](const std::string& line, std::string& why) {
        return reader.Line(line, why);
      }))
    return false;
  // No frame line follows the last frame, so it is closed here.
  reader.EndFrame();
  if (source.animation.records.empty()) error = "the source has no frame";
  return !source.animation.records.empty();
}
