#pragma once
// Wave files ("RIFF" of form "WAVE"): the bytes of a sound as the sound
// manager gets them, and the check that turns them into a format and samples.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Sfx {

// The bytes of one wave file. `owner` keeps them alive (a file read into
// memory, or the mapping of a volume) for as long as a voice plays them.
struct SoundBytes {
  std::shared_ptr<const void> owner;
  const uint8_t* data = nullptr;
  size_t size = 0;
};

// Finds the bytes of a sound file by name ("80030000.wav"); size 0 when absent.
using SoundBytesSource = std::function<SoundBytes(const std::string& fileName)>;

// Bytes already in memory, under the name given.
SoundBytes soundBytesOf(std::shared_ptr<const std::string> bytes);

struct WaveFormat {
  uint16_t formatTag = 0;  // 1: PCM, the only kind played
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint32_t bytesPerSecond = 0;
  uint16_t blockAlign = 0;
  uint16_t bits = 0;
};

enum class WaveStatus {
  Ok,
  NotRiff,       // no "RIFF" ... "WAVE" header
  ChunkPastEnd,  // a chunk (or the RIFF size) claims more bytes than the file holds
  NoFormat,      // no "fmt " chunk before the "data" chunk
  BadFormat,     // not PCM, 1 or 2 channels, 8 or 16 bits, a rate, and sizes that agree
  NoData,        // no "data" chunk
  EmptyData,     // a "data" chunk without one whole sample
};
const char* waveStatusText(WaveStatus status);

struct Wave {
  WaveFormat format;
  const uint8_t* samples = nullptr;  // into the bytes parsed
  uint32_t sampleBytes = 0;          // a whole number of sample blocks
};

// Walks the chunks after the header up to the end of the RIFF data (or of
// the file, when that comes first): "fmt " gives the format, "data" the
// samples and ends the walk; other chunks are skipped.
WaveStatus parseWave(const uint8_t* bytes, size_t size, Wave& out);

}  // namespace Sfx
