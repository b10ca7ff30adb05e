#pragma once
// A visible window with our Glide board's surface over it, for the tests
// that draw on the board through Mesa's llvmpipe. Header only: its users
// link the graphics, platform and board libraries themselves.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gfx/GFXDevice.h"
#include "gfx/glide/GlideBinding.h"
#include "gfx/glide/GlideDevice.h"
#include "gfx/glide/GlideSurface.h"
#include "platform/Video.h"
#include "platform/Window.h"
#include "platform/glide/Board.h"

namespace testsupport {

class GlideBoardWindow {
 public:
  GlideBoardWindow() = default;
  GlideBoardWindow(const GlideBoardWindow&) = delete;
  GlideBoardWindow& operator=(const GlideBoardWindow&) = delete;
  ~GlideBoardWindow() { close(); }

  // Starts the video, opens a window of the class `className` and a board of
  // `setup` over it, full screen at width x height.
  ::testing::AssertionResult open(const char* className, int32_t width, int32_t height,
                                  const glidelayer::BoardSetup& setup = {}) {
    if (!plat::startVideo()) return ::testing::AssertionFailure() << plat::videoError();
    className_ = className;
    plat::registerWindowClass({className, plat::defaultWindowProc, plat::cs::OwnDC});
    window_ = plat::createWindow(className, "glide", plat::ws::Visible, 0, 0, width, height);
    if (!window_) return ::testing::AssertionFailure() << "no window";
    glidelayer::setBoardSetup(setup);
    if (!glide::bindGlideEntries(boardEntry, nullptr))
      return ::testing::AssertionFailure() << "the board's entries are not bound";
    glide::forgetProbe();
    GFXDeviceDesc d;
    if (!glide::describeGlideDevice(&d)) return ::testing::AssertionFailure() << "no board";
    board_.reset(glide::Surface::create(window_, width, height, true));
    if (!board_) return ::testing::AssertionFailure() << "no board surface";
    return ::testing::AssertionSuccess();
  }

  void close() {
    if (className_.empty()) return;
    board_.reset();
    glide::unloadGlideLibrary();
    glide::forgetProbe();
    if (window_) plat::destroyWindow(window_);
    window_ = {};
    plat::unregisterWindowClass(className_.c_str());
    plat::stopVideo();
    className_.clear();
  }

  glide::Surface* board() const { return board_.get(); }
  plat::WindowHandle window() const { return window_; }

 private:
  static void* boardEntry(void*, const char* name) { return glidelayer::findEntry(name); }

  std::string className_;
  plat::WindowHandle window_{};
  std::unique_ptr<glide::Surface> board_;
};

}  // namespace testsupport
