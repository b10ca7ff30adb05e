#pragma once
// The shell's hold on the program's main window while the menus run: the
// main window's procedure is replaced, a child window covers its client
// area, the main buffer into which every screen draws is bound to the
// child, and the window is shown in one of three modes: a window the user
// can resize within limits (0), a window of the menus' size (1), or full
// screen (2: the desktop's own mode, the menus' size scaled up to it; the
// shell's). Leaving the program for another one leaves full screen,
// minimises the window and silences the sounds.
//
// The window system frames top-level windows only, so the frame of a mode
// is the main window's: it takes the mode's style and the remembered
// placement, and the child always fills it. In the windowed modes, with
// the caption step on, the title bar is hidden until the pointer comes to
// the window's top edge (the caption reveal).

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

// The window control's flags.
namespace win_flag {
inline constexpr uint32_t kSizingBorders = 1;     // mode 0 keeps its sizing borders
inline constexpr uint32_t kDraggableCaption = 2;  // the caption drags the window
inline constexpr uint32_t kCaptionStep = 4;       // the title bar hides until revealed
inline constexpr uint32_t kGreyMenus = 8;         // the main window's menu bar (it has none)
}  // namespace win_flag

// The caption state.
namespace caption {
inline constexpr int32_t kNotApplicable = -1;
inline constexpr int32_t kHidden = 0;
inline constexpr int32_t kShown = 1;
}  // namespace caption

// What the placement leaves on the screen for the window system's frame
// and title bar.
inline constexpr int kFrameAllowance = 4;
inline constexpr int kCaptionAllowance = 20;
// The smallest window, and the band at a window's top edge that reveals
// its hidden title bar (and drags it, with the draggable caption).
inline constexpr int kMinimumWidth = 320, kMinimumHeight = 240;
inline constexpr int kCaptionBand = kCaptionAllowance;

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

  // The frame's caption step, in the windowed modes with the caption step
  // on: the title bar shows while the pointer is at the window's top edge
  // and hides when it leaves; forced (the pointer taken as far away), a
  // shown title bar hides.
  void TrackCaption(bool force);
  int32_t captionState() const { return captionState_; }
  // The client rectangle a window of the control is to have: the main
  // window's on the screen, the child's in the main window; any other
  // window's as it is. Holds the remembered placement on the screen.
  plat::WindowRect ComputePlacement(plat::WindowHandle window);
  void SetBackground(TBBuffer* background);

  plat::WindowHandle child() const { return child_; }
  TBWinBuffer* mainBuffer() const { return mainBuffer_; }
  int32_t mode() const { return mode_; }
  int32_t bits() const { return bits_; }
  const WinInfo& info() const { return info_; }
  bool suspended() const { return suspended_; }
  uint32_t flags() const { return flags_; }
  int32_t bufferWidth() const { return bufferWidth_; }
  int32_t bufferHeight() const { return bufferHeight_; }

  // Activation of the program (true) or of another one (false).
  void Activate(bool active);

  static intptr_t MainWindowProc(plat::WindowHandle window, uint32_t message, uintptr_t wParam,
                                 intptr_t lParam);
  static intptr_t ChildWindowProc(plat::WindowHandle window, uint32_t message, uintptr_t wParam,
                                  intptr_t lParam);

 private:
  void ReadInfo();
  void WriteInfo();
  // The main window's style in the current mode and caption state.
  uint32_t MainStyle() const;
  bool CaptionHidden() const;
  // The mode's style and placement given to both windows.
  void ApplyMode();
  void FillChild();
  void RememberPlacement();
  void SizeLimits(plat::MinMaxInfo* info) const;
  intptr_t HitTest(plat::WindowHandle window, intptr_t lParam, bool child);
  bool PointerOnCaption() const;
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
  int32_t captionState_ = caption::kHidden;
  int32_t bufferWidth_ = 0, bufferHeight_ = 0;
  int32_t nesting_ = 0;  // the control's own moves of its windows
  WinInfo info_;
  uint32_t mainStyle_ = 0;  // the main window's own, given back at the end
  bool restorePending_ = false;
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
