#include "services/video/VideoPlayback.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/MessageQueue.h"
#include "platform/TerminationSignal.h"
#include "platform/VideoPlayer.h"
#include "platform/VideoSound.h"

namespace {

bool endsPlayback(uint32_t message) {
  return message == plat::msg::Close || message == plat::msg::Char ||
         message == plat::msg::LButtonDown;
}

// Takes the messages that would end the video at once (left from before it
// started). A quit request met on the way is kept.
void purgeEndingMessages(bool* quit, uintptr_t* exitCode) {
  plat::Message m;
  for (uint32_t message : {plat::msg::Close, plat::msg::LButtonDown, plat::msg::Char}) {
    while (plat::peekMessage(m, plat::kNoWindow, message, message, plat::PeekMode::Remove)) {
      if (m.message == plat::msg::Quit) {
        *quit = true;
        *exitCode = m.wParam;
        return;
      }
    }
  }
}

// The video's sound track in a sound device of its own (the sound manager
// starts after the intro), played from one buffer beside the pictures.
class VideoSoundPlayer {
 public:
  bool start(const std::string& path, bool repeat) {
    plat::VideoSound sound;
    if (!plat::decodeVideoSound(path, &sound)) return false;
    device_ = plat::openAudioDevice();
    if (!device_) return false;
    plat::AudioBufferDesc desc;
    desc.format = sound.format;
    desc.size = static_cast<uint32_t>(sound.bytes.size());
    buffer_ = device_->createBuffer(desc);
    if (!buffer_ || !buffer_->write(0, sound.bytes.data(), desc.size) || !buffer_->play(repeat)) {
      buffer_.reset();
      return false;
    }
    return true;
  }
  void restart() {
    if (buffer_) buffer_->setPlayPosition(0);
  }
  // The buffer goes before its device.
  ~VideoSoundPlayer() {
    if (buffer_) buffer_->stop();
    buffer_.reset();
    device_.reset();
  }

 private:
  std::unique_ptr<plat::AudioDevice> device_;
  std::unique_ptr<plat::AudioBuffer> buffer_;
};

}  // namespace

bool isVideoPlayable(const std::string& path) { return plat::probeVideo(path); }

plat::WindowRect videoDestination(const plat::WindowRect& client, int w, int h, uint32_t flags) {
  const int cw = client.width, ch = client.height;
  if (w <= 0 || h <= 0) return client;  // nothing to keep the shape of
  if (flags & VideoFlag::FullScreen) {
    int width = cw, height = static_cast<int>(static_cast<int64_t>(h) * cw / w);
    if (height > ch) {
      height = ch;
      width = static_cast<int>(static_cast<int64_t>(w) * ch / h);
    }
    return {client.x + (cw - width) / 2, client.y + (ch - height) / 2, width, height};
  }
  if (flags & VideoFlag::DoubleSize)
    return {client.x + cw / 2 - w, client.y + ch / 2 - h, 2 * w, 2 * h};
  if (flags & VideoFlag::Stretch) {
    if (!(flags & VideoFlag::KeepAspect)) return client;
    int height = static_cast<int>(static_cast<int64_t>(h) * cw / w);
    return {client.x, ch / 2 - height / 2, cw, height};
  }
  return {client.x + cw / 2 - w / 2, client.y + ch / 2 - h / 2, w, h};
}

bool playVideo(plat::WindowHandle window, const std::string& path, uint32_t flags,
               VideoPlayback* result) {
  VideoPlayback local;
  VideoPlayback& out = result ? *result : local;
  out = VideoPlayback{};
  plat::VideoDecoder decoder;
  if (!plat::isWindow(window) || !decoder.open(path)) return false;
  const plat::VideoInfo info = decoder.info();
  const plat::WindowRect dest =
      videoDestination(plat::clientRect(window), info.width, info.height, flags);
  const bool lookAtMessages = !(flags & VideoFlag::Wait);

  bool quit = false;
  uintptr_t exitCode = 0;
  if (lookAtMessages) purgeEndingMessages(&quit, &exitCode);

  VideoSoundPlayer sound;
  if (!quit) out.soundPlayed = sound.start(path, (flags & VideoFlag::Repeat) != 0);
  std::vector<uint32_t> pixels;
  uint32_t start = plat::tickMs();
  bool stop = quit;
  while (!stop) {
    uint32_t frameTime = 0;
    if (!decoder.nextFrame(pixels, &frameTime)) {
      if (!(flags & VideoFlag::Repeat) || out.framesShown == 0 || !decoder.rewind()) break;
      start = plat::tickMs();
      sound.restart();
      continue;
    }
    // Wait for the frame's time, handling messages meanwhile.
    for (;;) {
      if (lookAtMessages) {
        plat::Message m;
        while (!stop && plat::peekMessage(m)) {
          if (m.message == plat::msg::Quit) {
            quit = true;
            exitCode = m.wParam;
            stop = true;
          } else if (endsPlayback(m.message)) {
            stop = true;  // taken, not handed on
          } else {
            plat::translateMessage(m);
            plat::dispatchMessage(m);
          }
        }
      }
      // A termination signal ends the video as a key would.
      if (plat::terminationRequested()) stop = true;
      if (stop) break;
      int32_t due = plat::tickDiff(start + frameTime, plat::tickMs());
      if (due <= 0) break;
      if (lookAtMessages)
        plat::waitMessage(static_cast<uint32_t>(std::min<int32_t>(due, 20)));
      else
        plat::sleepMs(static_cast<uint32_t>(std::min<int32_t>(due, 20)));
    }
    if (stop) break;
    if (plat::presentVideoFrame(window, pixels.data(), info.width, info.height, dest))
      ++out.framesShown;
  }
  out.stoppedByUser = stop;
  if (quit) plat::postQuitMessage(static_cast<int>(exitCode));
  return true;
}
