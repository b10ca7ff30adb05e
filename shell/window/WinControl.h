#pragma once
// The shell's hold on the program's main window while the menus run: the
// main window's procedure is replaced, a child window covers its client
// area, the main buffer into which every screen draws is bound to the
// child, and the window is shown full screen (the desktop's own mode, the
// menus' size scaled up to it). Leaving the program for another one leaves
// full screen, minimises the window and silences the sounds.

#include <cstdint>

#include "platform/Window.h"

class TBWinBuffer;
class TBBuffer;

namespace plat {
class Presenter;
}

namespace shell {

namespace win_mode {
inline constexpr int32_t kWindowed = 0;
inline constexpr int32_t kFixedWindow = 1;
inline constexpr int32_t kFullScreen = 2;
}  // namespace win_mode

// The window settings, kept in the section "WinInfo" of the settings file.
struct WinInfo {
  int32_t mainFullScreen = 0;
  int32_t childFullScreen = 0;
  int32_t childX = 0, childY = 0, childWidth = 0, childHeight = 0;
};

class WinControl {
 public:
  struct Hooks {
    void (*closeAsked)() = nullptr;  // the main window's close command
    void (*noBuffer)() = nullptr;    // the main buffer cannot be made
  };

  WinControl() = default;
  ~WinControl();
  WinControl(const WinControl&) = delete;
  WinControl& operator=(const WinControl&) = delete;

  void SetHooks(const Hooks& hooks) { hooks_ = hooks; }
  void SetTitle(const char* title);
  uint32_t SetFlags(uint32_t flags);
  uint32_t SetWindowedStyle(uint32_t style);
  uint32_t SetFixedStyle(uint32_t style);
  void SetSize(int32_t width, int32_t height);
  void SetMode(int32_t mode);
  // 8 or 16 (0: the current depth); false for any other. Remakes the main
  // buffer when it exists, keeping its picture and palette.
  bool SetBits(int32_t bits);

  // Takes the main window over and makes the main buffer (bits 0: the depth set).
  void Create(int32_t bits);
  // Ends the hold: the child window and the main buffer go, full screen is
  // left. The main window keeps the shell's procedure until RestoreWindow.
  void Destroy();
  // Gives the main window its own procedure back.
  void RestoreWindow();

  // The frame's caption step; the full-screen window never shows a caption.
  void TrackCaption(bool force);
  void SetBackground(TBBuffer* background);

  plat::WindowHandle child() const { return child_; }
  TBWinBuffer* mainBuffer() const { return mainBuffer_; }
  int32_t mode() const { return mode_; }
  int32_t bits() const { return bits_; }
  const WinInfo& info() const { return info_; }
  bool suspended() const { return suspended_; }

  // Activation of the program (true) or of another one (false).
  void Activate(bool active);

  static intptr_t MainWindowProc(plat::WindowHandle window, uint32_t message, uintptr_t wParam,
                                 intptr_t lParam);
  static intptr_t ChildWindowProc(plat::WindowHandle window, uint32_t message, uintptr_t wParam,
                                  intptr_t lParam);

 private:
  void ReadInfo();
  void WriteInfo();
  void EnterFullScreen();
  void LeaveFullScreen(bool minimise);
  intptr_t MainHandler(plat::WindowHandle window, uint32_t message, uintptr_t wParam,
                       intptr_t lParam);
  intptr_t ChildHandler(plat::WindowHandle window, uint32_t message, uintptr_t wParam,
                        intptr_t lParam);

  Hooks hooks_;
  char title_[256] = "Default Window Title";
  uint32_t flags_ = 15;
  uint32_t windowedStyle_ = 0x00CD0000;
  uint32_t fixedStyle_ = 0;
  int32_t width_ = 640, height_ = 480;
  int32_t mode_ = win_mode::kWindowed;
  int32_t bits_ = 8;
  int32_t captionState_ = 0;
  WinInfo info_;
  plat::WindowHandle main_;
  plat::WindowHandle child_;
  plat::WindowProc previousProc_ = nullptr;
  TBWinBuffer* mainBuffer_ = nullptr;
  TBBuffer* background_ = nullptr;
  plat::Presenter* presenter_ = nullptr;
  bool ownPresenter_ = false;
  bool suspended_ = false;
};

// Makes the main buffer bound to the child window; null when it cannot
// (tests put a refusing one here).
extern TBWinBuffer* (*MakeFrameBuffer)(plat::WindowHandle window, int32_t bits);

// The one window control of the shell.
WinControl& TheWinControl();

}  // namespace shell
