#pragma once
// Wave images: the canonical 44-byte RIFF WAVE header followed by PCM, read
// from plain RIFF files or from the toolkit's compressed "TBW1" files (the
// same header, the samples as IMA ADPCM, TBImaAdpcm.h). TBSound::ReadWave
// and TBSound::Decompress (TBSoundDevice.h) make them; this header reads
// and writes their fields.

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr uint32_t kTBWaveHeaderSize = 44;
constexpr uint32_t kTBWaveDataSizeOffset = 40;

struct TBWaveHeader {
  bool compressed = false;  // "TBW1"
  uint16_t formatTag = 0;
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint32_t bytesPerSecond = 0;
  uint16_t blockAlign = 0;
  uint16_t bits = 0;
  uint32_t dataSize = 0;  // bytes of PCM (for "TBW1" once decoded)

  uint32_t SampleBytes() const { return channels * (bits / 8u); }
  // ADPCM code bytes that hold dataSize bytes of PCM.
  uint32_t CompressedSize() const { return (dataSize / (bits / 8u) + 1) / 2; }
};

// The header of an image, or false when its first 44 bytes are not one the
// devices can play: "RIFF" with "WAVE", "fmt " and "data" in place, or
// "TBW1"; 8 or 16 bits, one or two channels, a rate and a block align.
bool TBReadWaveHeader(const uint8_t* image, size_t size, TBWaveHeader* header);

// A RIFF image of the PCM bytes in the given format (tag 1).
std::vector<uint8_t> TBBuildWave(uint16_t channels, uint32_t rate, uint16_t bits,
                                 const uint8_t* pcm, uint32_t size);
// The "TBW1" file of a PCM image (its header kept but for the first word);
// empty when the image is not a playable PCM wave.
std::vector<uint8_t> TBCompressWave(const uint8_t* image, size_t size);
