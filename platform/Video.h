#pragma once
// SDL's video: the display, the windows and their events. Start it before
// creating a top-level window; the thread that starts it is the thread of
// the windows and the message queue.

#include <string>
#include <string_view>

namespace plat {

// True when video runs (SDL_VIDEODRIVER picks the driver). Each successful
// start is matched by one stopVideo.
bool startVideo();
void stopVideo();
bool videoStarted();
// Why the last start failed.
std::string videoError();
// The name of the video driver in use ("x11", "wayland", "offscreen", ...).
std::string videoDriverName();
// Whether a driver of that name draws on no screen ("offscreen", "dummy").
bool isHeadlessVideoDriver(std::string_view name);

struct ScreenSize {
  int width = 0;
  int height = 0;
};
// The desktop size of the first display; zero without video.
ScreenSize screenSize();

}  // namespace plat
