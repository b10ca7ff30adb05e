/*
 * Decodes the video stream of a file into 32-bit pixels with FFmpeg and draws such pixels on a
 * window through SDL. open builds the whole decoder state or none; nextFrame then pulls packets,
 * decodes and converts one picture per call until the stream ends, and rewind starts it over. The
 * drawing functions know nothing of the decoder: the caller carries the pixel buffer from
 * nextFrame to presentVideoFrame and does the timing from the returned milliseconds. Sound is not
 * decoded here.
 */
#include "platform/VideoPlayer.h"

#include "platform/WindowInternal.h"

#include <SDL.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <string>

#include "platform/Path.h"

namespace plat {

// Owns the FFmpeg objects of one open file. Its destructor copes with members still null, so
// openVideo can give up at any step by just returning.
struct VideoDecoder::Impl {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwsContext* scaler = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  int stream = -1;
  // Set once the file has no more packets and the decoder is only giving out the frames it still
  // holds.
  bool draining = false;

  ~Impl() {
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    if (format) avformat_close_input(&format);
  }
};

namespace {

// Opens the file's first video stream with its decoder; null on any failure.
std::unique_ptr<VideoDecoder::Impl> openVideo(std::string_view path, VideoInfo& info) {
  std::string file = resolvePath(path);
  if (!fileExists(file)) return nullptr;
  auto impl = std::make_unique<VideoDecoder::Impl>();
  if (avformat_open_input(&impl->format, file.c_str(), nullptr, nullptr) != 0) {
    // A failed open has already freed the context.
    impl->format = nullptr;
    return nullptr;
  }
  if (avformat_find_stream_info(impl->format, nullptr) < 0) return nullptr;
  const AVCodec* decoder = nullptr;
  impl->stream = av_find_best_stream(impl->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (impl->stream < 0 || !decoder) return nullptr;
  AVStream* stream = impl->format->streams[impl->stream];
  impl->codec = avcodec_alloc_context3(decoder);
  if (!impl->codec || avcodec_parameters_to_context(impl->codec, stream->codecpar) < 0 ||
      avcodec_open2(impl->codec, decoder, nullptr) < 0)
    return nullptr;
  // The limit also bounds the sums in nextFrame: 8192 pixels give a stride of 32768 bytes, and a
  // full picture of 8192 by 8192 takes 256 MiB.
  if (impl->codec->width <= 0 || impl->codec->height <= 0 || impl->codec->width > 8192 ||
      impl->codec->height > 8192)
    return nullptr;
  impl->frame = av_frame_alloc();
  impl->packet = av_packet_alloc();
  if (!impl->frame || !impl->packet) return nullptr;
  // Filled in only after the last check that can fail, so a failed open leaves the caller's info
  // as it was.
  info.width = impl->codec->width;
  info.height = impl->codec->height;
  AVRational rate = av_guess_frame_rate(impl->format, stream, nullptr);
  // The rate is a fraction: 30000/1001 gives about 29.97. Without a usable one, 25 is assumed.
  info.framesPerSecond = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 25.0;
  return impl;
}

}  // namespace

bool probeVideo(std::string_view path, VideoInfo* info) {
  VideoInfo found;
  // The decoder opened for the check is a temporary and is closed again at the end of this
  // condition.
  if (!openVideo(path, found)) return false;
  if (info) *info = found;
  return true;
}

VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::open(std::string_view path) {
  close();
  impl_ = openVideo(path, info_);
  return impl_ != nullptr;
}

void VideoDecoder::close() {
  impl_.reset();
  info_ = VideoInfo{};
}

// Asks the decoder for a frame first and feeds it a packet only when it wants more, since one
// packet may yield no frame or several. False means the end of the stream, an error or no open
// file.
bool VideoDecoder::nextFrame(std::vector<uint32_t>& pixels, uint32_t* timeMs) {
  if (!impl_) return false;
  Impl& d = *impl_;
  for (;;) {
    int got = avcodec_receive_frame(d.codec, d.frame);
    if (got == 0) break;
    if (got == AVERROR_EOF || (got != AVERROR(EAGAIN))) return false;
    // Nothing is left to feed a draining decoder, so asking again would loop forever.
    if (d.draining) return false;
    // The decoder wants more: the next packet of the stream, or the end.
    for (;;) {
      int read = av_read_frame(d.format, d.packet);
      if (read < 0) {
        d.draining = true;
        // A null packet tells the decoder that the input has ended, so that it releases the frames
        // it held back for reordering.
        avcodec_send_packet(d.codec, nullptr);
        break;
      }
      bool ours = d.packet->stream_index == d.stream;
      int sent = ours ? avcodec_send_packet(d.codec, d.packet) : 0;
      // The decoder keeps its own reference to what it needs. Packets of other streams, such as
      // sound, are dropped here and the inner loop reads on.
      av_packet_unref(d.packet);
      if (ours) {
        if (sent < 0 && sent != AVERROR(EAGAIN)) return false;
        break;
      }
    }
  }
  const int w = info_.width, h = info_.height;
  if (d.frame->width != w || d.frame->height != h) {
    av_frame_unref(d.frame);
    return false;  // a size change in mid-stream is not followed
  }
  // The scaler is reused while its arguments stay the same and is rebuilt if the frame's pixel
  // format changes. The size stays, so this only converts colours.
  d.scaler = sws_getCachedContext(d.scaler, w, h, static_cast<AVPixelFormat>(d.frame->format), w, h,
                                  AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!d.scaler) return false;
  pixels.resize(static_cast<size_t>(w) * h);
  uint8_t* planes[1] = {reinterpret_cast<uint8_t*>(pixels.data())};
  int strides[1] = {w * 4};
  sws_scale(d.scaler, d.frame->data, d.frame->linesize, 0, h, planes, strides);
  // Time counts from the start of the stream: with a time base of 1/90000, a timestamp of 135000
  // and a start of 90000 give 1.5 - 1.0 seconds, so 500. A negative result becomes 0.
  if (timeMs) {
    int64_t pts = d.frame->best_effort_timestamp;
    AVStream* stream = d.format->streams[d.stream];
    double seconds = pts == AV_NOPTS_VALUE ? 0.0 : pts * av_q2d(stream->time_base);
    if (stream->start_time != AV_NOPTS_VALUE)
      seconds -= stream->start_time * av_q2d(stream->time_base);
    *timeMs = seconds > 0 ? static_cast<uint32_t>(std::llround(seconds * 1000.0)) : 0;
  }
  av_frame_unref(d.frame);
  return true;
}

bool VideoDecoder::rewind() {
  if (!impl_) return false;
  if (av_seek_frame(impl_->format, impl_->stream, 0, AVSEEK_FLAG_BACKWARD) < 0) return false;
  // Must follow the seek: it drops frames from the old position and lets a drained decoder take
  // packets again.
  avcodec_flush_buffers(impl_->codec);
  impl_->draining = false;
  return true;
}

namespace {

SDL_Surface* windowSurface(WindowHandle window) {
  auto* sdl = static_cast<SDL_Window*>(sdlWindowOf(window));
  if (!sdl) return nullptr;
  // The window's own framebuffer, not one drawn through a renderer: a
  // renderer made here would keep the display layer from making its own.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_GetWindowSurface(sdl);
}

}  // namespace

bool presentVideoFrame(WindowHandle window, const uint32_t* pixels, int width, int height,
                       const WindowRect& dest) {
  // Fetched anew for each picture, because SDL's window surface becomes invalid when the window is
  // resized.
  SDL_Surface* target = windowSurface(window);
  if (!target || !pixels || width <= 0 || height <= 0) return false;
  // The surface borrows the caller's pixels without a copy, and the blit only reads them, hence
  // the const_cast. The format has no alpha, so the top byte of a pixel is ignored.
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(pixels), width, height, 32, width * 4, SDL_PIXELFORMAT_XRGB8888);
  if (!source) return false;
  SDL_Rect to{dest.x, dest.y, dest.width, dest.height};
  // Equal sizes take the plain copy; scaling is done only when the destination differs.
  bool drawn = (dest.width == width && dest.height == height
                    ? SDL_BlitSurface(source, nullptr, target, &to)
                    : SDL_BlitScaled(source, nullptr, target, &to)) == 0;
  SDL_FreeSurface(source);
  // The blit changes only the surface in memory; this call brings it to the screen.
  return drawn && SDL_UpdateWindowSurface(static_cast<SDL_Window*>(sdlWindowOf(window))) == 0;
}

bool clearWindowBlack(WindowHandle window) {
  SDL_Surface* target = windowSurface(window);
  if (!target) return false;
  // A null rectangle fills the whole surface.
  SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
  return SDL_UpdateWindowSurface(static_cast<SDL_Window*>(sdlWindowOf(window))) == 0;
}

}  // namespace plat
