#include "platform/VideoSound.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/Path.h"

namespace plat {

namespace {

constexpr int kMaxRate = 192000;
constexpr int kMaxOutChannels = 2;

int16_t fromFloat(double v) {
  if (std::isnan(v)) return 0;
  double scaled = std::clamp(v, -1.0, 1.0) * 32767.0;
  return static_cast<int16_t>(std::lround(scaled));
}

int16_t sampleAt(SampleKind kind, const uint8_t* p) {
  switch (kind) {
    case SampleKind::U8: return static_cast<int16_t>((static_cast<int>(*p) - 128) * 256);
    case SampleKind::S16: {
      int16_t v;
      std::memcpy(&v, p, sizeof v);
      return v;
    }
    case SampleKind::S32: {
      int32_t v;
      std::memcpy(&v, p, sizeof v);
      return static_cast<int16_t>(v >> 16);
    }
    case SampleKind::F32: {
      float v;
      std::memcpy(&v, p, sizeof v);
      return fromFloat(v);
    }
    case SampleKind::F64: {
      double v;
      std::memcpy(&v, p, sizeof v);
      return fromFloat(v);
    }
  }
  return 0;
}

size_t bytesOf(SampleKind kind) {
  switch (kind) {
    case SampleKind::U8: return 1;
    case SampleKind::S16: return 2;
    case SampleKind::S32:
    case SampleKind::F32: return 4;
    case SampleKind::F64: return 8;
  }
  return 1;
}

bool kindOf(int format, SampleKind* kind, bool* planar) {
  switch (static_cast<AVSampleFormat>(format)) {
    case AV_SAMPLE_FMT_U8:
      *kind = SampleKind::U8;
      *planar = false;
      return true;
    case AV_SAMPLE_FMT_S16:
      *kind = SampleKind::S16;
      *planar = false;
      return true;
    case AV_SAMPLE_FMT_S32:
      *kind = SampleKind::S32;
      *planar = false;
      return true;
    case AV_SAMPLE_FMT_FLT:
      *kind = SampleKind::F32;
      *planar = false;
      return true;
    case AV_SAMPLE_FMT_DBL:
      *kind = SampleKind::F64;
      *planar = false;
      return true;
    case AV_SAMPLE_FMT_U8P:
      *kind = SampleKind::U8;
      *planar = true;
      return true;
    case AV_SAMPLE_FMT_S16P:
      *kind = SampleKind::S16;
      *planar = true;
      return true;
    case AV_SAMPLE_FMT_S32P:
      *kind = SampleKind::S32;
      *planar = true;
      return true;
    case AV_SAMPLE_FMT_FLTP:
      *kind = SampleKind::F32;
      *planar = true;
      return true;
    case AV_SAMPLE_FMT_DBLP:
      *kind = SampleKind::F64;
      *planar = true;
      return true;
    default: return false;
  }
}

struct SoundDecoder {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  int stream = -1;

  ~SoundDecoder() {
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    if (format) avformat_close_input(&format);
  }

  bool open(const std::string& file) {
    if (avformat_open_input(&format, file.c_str(), nullptr, nullptr) != 0) {
      format = nullptr;
      return false;
    }
    if (avformat_find_stream_info(format, nullptr) < 0) return false;
    const AVCodec* decoder = nullptr;
    stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (stream < 0 || !decoder) return false;
    codec = avcodec_alloc_context3(decoder);
    if (!codec || avcodec_parameters_to_context(codec, format->streams[stream]->codecpar) < 0 ||
        avcodec_open2(codec, decoder, nullptr) < 0)
      return false;
    frame = av_frame_alloc();
    packet = av_packet_alloc();
    return frame && packet;
  }
};

}  // namespace

void appendPcm16(SampleKind kind, bool planar, const uint8_t* const* planes, int channels,
                 int samples, int outChannels, std::vector<int16_t>& out) {
  if (!planes || channels <= 0 || samples <= 0 || outChannels <= 0) return;
  outChannels = std::min(outChannels, channels);
  const size_t size = bytesOf(kind);
  out.reserve(out.size() + static_cast<size_t>(samples) * outChannels);
  for (int s = 0; s < samples; ++s) {
    for (int c = 0; c < outChannels; ++c) {
      const uint8_t* p = planar ? planes[c] + s * size : planes[0] + (s * channels + c) * size;
      out.push_back(sampleAt(kind, p));
    }
  }
}

bool decodeVideoSound(std::string_view path, VideoSound* out, uint32_t maxSeconds) {
  if (!out) return false;
  *out = VideoSound{};
  std::string file = resolvePath(path);
  if (!fileExists(file)) return false;
  SoundDecoder d;
  if (!d.open(file)) return false;

  int rate = 0, channels = 0;
  std::vector<int16_t> samples;
  size_t limit = 0;  // in samples, once the rate is known
  bool full = false;
  // Takes every frame the decoder has ready; false on a frame that does not
  // match the first (a change of rate or channels in mid-track is not followed).
  auto takeFrames = [&]() {
    while (!full && avcodec_receive_frame(d.codec, d.frame) == 0) {
      SampleKind kind;
      bool planar;
      const int frameChannels = d.frame->ch_layout.nb_channels;
      const bool usable = kindOf(d.frame->format, &kind, &planar) && frameChannels > 0 &&
                          d.frame->sample_rate > 0 && d.frame->sample_rate <= kMaxRate;
      if (!usable || (rate && (d.frame->sample_rate != rate ||
                               std::min(frameChannels, kMaxOutChannels) != channels))) {
        av_frame_unref(d.frame);
        return false;
      }
      if (!rate) {
        rate = d.frame->sample_rate;
        channels = std::min(frameChannels, kMaxOutChannels);
        limit = static_cast<size_t>(rate) * channels * maxSeconds;
      }
      appendPcm16(kind, planar, d.frame->extended_data, frameChannels, d.frame->nb_samples,
                  channels, samples);
      av_frame_unref(d.frame);
      if (samples.size() >= limit) {
        samples.resize(limit);
        full = true;
      }
    }
    return true;
  };

  bool good = true;
  while (good && !full && av_read_frame(d.format, d.packet) >= 0) {
    if (d.packet->stream_index == d.stream && avcodec_send_packet(d.codec, d.packet) >= 0)
      good = takeFrames();
    av_packet_unref(d.packet);
  }
  if (good && !full && avcodec_send_packet(d.codec, nullptr) >= 0) takeFrames();
  if (samples.empty() || !rate) return false;

  out->format = AudioFormat{static_cast<uint32_t>(rate), 16, static_cast<uint16_t>(channels)};
  out->bytes.resize(samples.size() * sizeof(int16_t));
  std::memcpy(out->bytes.data(), samples.data(), out->bytes.size());
  return true;
}

}  // namespace plat
