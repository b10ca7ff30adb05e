#pragma once
// The tables of an "ANM:" animation chunk: an optional frame list naming a
// frame record per frame number, the frame records (a rectangle and where
// the frame's commands start), the sequences {first frame, id} and the
// command stream of 16-bit words.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

inline constexpr uint16_t kTBAnimationVersion = 1005;

// Command opcodes; each command's length in words counts its opcode.
enum TBAnimOpcode : uint16_t {
  kTBAnimEnd = 0,
  kTBAnimEndToo = 1,
  kTBAnimBitmap = 2,  // tag, frame, x, y, draw flags
  kTBAnimRect = 3,    // x, y, width, height, colour, second colour
  kTBAnimLine = 4,    // x1, y1, x2, y2, colour
  kTBAnimPlay = 5,    // sound id
  kTBAnimStop = 6,    // sound id
  kTBAnimNothing = 7,
  kTBAnimPlayWith = 8,  // sound id, two parameters
  kTBAnimLastOpcode = 8,
};
inline constexpr uint8_t kTBAnimCommandWords[kTBAnimLastOpcode + 1] = {1, 1, 6, 7, 6, 2, 2, 6, 4};
// A second colour with this bit fills first, in its low 15 bits.
inline constexpr uint16_t kTBAnimFillFirst = 0x8000;

struct TBAnimFrameRecord {
  int16_t x = 0, y = 0, width = 0, height = 0;
  uint32_t command = 0;  // in words from the start of the command data
};

struct TBAnimSequence {
  uint16_t firstFrame = 0, id = 0;
};

struct TBAnimData {
  uint16_t version = kTBAnimationVersion;
  uint16_t width = 0, height = 0;
  std::vector<uint16_t> frameList;  // empty: frame numbers are record indexes
  std::vector<TBAnimFrameRecord> records;
  std::vector<TBAnimSequence> sequences;  // without the terminating entry
  std::vector<uint16_t> commands;

  int32_t FrameCount() const {
    return int32_t(frameList.empty() ? records.size() : frameList.size());
  }
  const TBAnimFrameRecord& Record(int32_t frame) const {
    return records[frameList.empty() ? size_t(frame) : frameList[size_t(frame)]];
  }
};

enum class TBAnimParse { kOk, kBadFormat, kNewerVersion };

// Reads the chunk's data. Frame-list entries must name records and command
// positions lie within the commands; files below version 1002 get the two
// mirror bits of their bitmap commands exchanged.
TBAnimParse TBParseAnimation(const uint8_t* chunk, size_t size, TBAnimData* animation);

// The command at `at` and its length, or 0 at the end of the frame: an end
// opcode, the end of the data, an unknown opcode or a command cut short.
int TBAnimCommandAt(const TBAnimData& animation, size_t at);

// A file of version 1005 with the tags (number to bitmap file name) in a
// "TAG:" chunk; empty when the records' command positions do not ascend.
std::vector<uint8_t> TBBuildAnimationFile(const TBAnimData& animation,
                                          const std::map<uint16_t, std::string>& tags);
