#pragma once
// The intro videos: a check that a file can be played, and playback into
// the main window in a loop of its own, with the video's sound track, until
// the video ends or the user types a key, clicks or closes the window. No
// idle pass runs meanwhile.

#include <cstdint>
#include <string>

#include "platform/Window.h"

namespace VideoFlag {
inline constexpr uint32_t FullScreen = 1;  // the whole window, keeping the aspect ratio
inline constexpr uint32_t Stretch = 2;     // to the window
inline constexpr uint32_t KeepAspect = 4;  // with Stretch: the window's width, the video's aspect
inline constexpr uint32_t DoubleSize = 8;
inline constexpr uint32_t Wait = 16;    // to the end, without looking at messages
inline constexpr uint32_t Repeat = 32;  // over and over, until stopped
}  // namespace VideoFlag

// A missing file, one without a video stream and one without a decoder
// cannot be played.
bool isVideoPlayable(const std::string& path);

struct VideoPlayback {
  int framesShown = 0;
  bool stoppedByUser = false;  // a key, a click, the window's close or the program's quit
  bool soundPlayed = false;    // the sound track started (there is one and a sound device)
};

// True when playback started. A quit message that arrives (or waits) while
// the video plays ends it and is left for the main loop.
bool playVideo(plat::WindowHandle window, const std::string& path, uint32_t flags,
               VideoPlayback* result = nullptr);

// Where a video of w x h goes in the client rectangle, by the flags.
plat::WindowRect videoDestination(const plat::WindowRect& client, int w, int h, uint32_t flags);
