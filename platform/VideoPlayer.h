#pragma once
// Video files (AVI and whatever else FFmpeg reads), decoded frame by frame
// into 32-bit pixels, and drawn into a top-level window's client area.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/Window.h"

namespace plat {

struct VideoInfo {
  int width = 0;
  int height = 0;
  double framesPerSecond = 0;
};

// True when the file opens, has a video stream and a decoder for it.
bool probeVideo(std::string_view path, VideoInfo* info = nullptr);

class VideoDecoder {
 public:
  VideoDecoder();
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  bool open(std::string_view path);  // false as probeVideo
  void close();
  const VideoInfo& info() const { return info_; }
  // The next frame, width x height pixels (0xXXRRGGBB) and its time in
  // milliseconds from the start; false at the end of the video or on an error.
  bool nextFrame(std::vector<uint32_t>& pixels, uint32_t* timeMs);
  bool rewind();

  struct Impl;  // FFmpeg's side, in VideoPlayer.cpp

 private:
  std::unique_ptr<Impl> impl_;
  VideoInfo info_;
};

// Draws `width` x `height` pixels scaled into `dest` (client coordinates)
// and shows the window's client area; false without a window to draw on.
bool presentVideoFrame(WindowHandle window, const uint32_t* pixels, int width, int height,
                       const WindowRect& dest);
// Fills the client area black and shows it.
bool clearWindowBlack(WindowHandle window);

}  // namespace plat
