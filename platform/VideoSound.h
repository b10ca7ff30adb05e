#pragma once
// A video file's sound track, decoded whole into 16-bit PCM before the
// pictures start, so that it can play beside them from one sound buffer.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Audio.h"

namespace plat {

// Longer tracks are cut here, which bounds the memory a file can ask for.
inline constexpr uint32_t kVideoSoundMaxSeconds = 300;

struct VideoSound {
  AudioFormat format;          // 16 bits, the track's rate, 1 or 2 channels
  std::vector<uint8_t> bytes;  // whole sample blocks
};

// False when the file has no sound track that can be decoded, or its track
// gives no samples; the video then plays silent.
bool decodeVideoSound(std::string_view path, VideoSound* out,
                      uint32_t maxSeconds = kVideoSoundMaxSeconds);

// How a decoder's samples are laid out.
enum class SampleKind { U8, S16, S32, F32, F64 };

// Appends `samples` sample blocks as interleaved 16-bit samples of the
// first `outChannels` channels (at most `channels`). Planar samples come in
// one plane a channel, packed ones interleaved in planes[0].
void appendPcm16(SampleKind kind, bool planar, const uint8_t* const* planes, int channels,
                 int samples, int outChannels, std::vector<int16_t>& out);

}  // namespace plat
