#include "shell/window/WinControl.h"

#include <cstring>
#include <new>

#include "platform/Presenter.h"
#include "platform/Video.h"
#include "toolbox/draw/TBDirty.h"
#include "toolbox/draw/TBWinBuffer.h"
#include "toolbox/hotspots/TBHotspot.h"
#include "toolbox/palette/TBPalette.h"
#include "toolbox/pump/TBProcessMessages.h"
#include "toolbox/settings/TBIni.h"
#include "toolbox/sound/TBSoundDevice.h"
#include "toolbox/window/TBWindow.h"

namespace shell {

namespace {

constexpr char kProperty[] = "WinControlClass";
constexpr char kSection[] = "WinInfo";
constexpr uint32_t kStoredStyleBits = 0x10CF0000;
constexpr uint32_t kReplacedStyleBits = 0x00CF0000;

WinControl* controlOf(plat::WindowHandle window) {
  return reinterpret_cast<WinControl*>(plat::windowProperty(window, kProperty));
}

}  // namespace

TBWinBuffer* (*MakeFrameBuffer)(plat::WindowHandle window, int32_t bits) =
    [](plat::WindowHandle window, int32_t bits) -> TBWinBuffer* {
  TBWinBuffer* buffer = new (std::nothrow) TBWinBuffer(window, bits, true);
  if (buffer != nullptr && buffer->pixels() == nullptr) {
    delete buffer;
    return nullptr;
  }
  return buffer;
};

WinControl& TheWinControl() {
  static WinControl control;
  return control;
}

WinControl::~WinControl() {
  if (ownPresenter_) delete presenter_;
}

void WinControl::SetTitle(const char* title) {
  std::strncpy(title_, title != nullptr ? title : "", sizeof title_ - 1);
  title_[sizeof title_ - 1] = '\0';
  if (main_) plat::setWindowText(main_, title_);
  if (child_) plat::setWindowText(child_, title_);
}

uint32_t WinControl::SetFlags(uint32_t flags) {
  const uint32_t old = flags_;
  flags_ = flags;
  return old;
}

uint32_t WinControl::SetWindowedStyle(uint32_t style) {
  const uint32_t old = windowedStyle_ & kReplacedStyleBits;
  windowedStyle_ = style & kStoredStyleBits;
  return old;
}

uint32_t WinControl::SetFixedStyle(uint32_t style) {
  const uint32_t old = fixedStyle_ & kReplacedStyleBits;
  fixedStyle_ = style & kStoredStyleBits;
  return old;
}

void WinControl::SetSize(int32_t width, int32_t height) {
  width_ = width;
  height_ = height;
}

void WinControl::SetMode(int32_t mode) {
  if (mode == mode_) return;
  mode_ = mode;
  captionState_ = 0;
}

void WinControl::ReadInfo() {
  const plat::ScreenSize screen = plat::screenSize();
  info_.mainFullScreen = TBIni::GetInt(kSection, "MainFullScreen", info_.mainFullScreen, nullptr);
  info_.childFullScreen =
      TBIni::GetInt(kSection, "ChildFullscreen", screen.width <= width_ ? 1 : 0, nullptr);
  info_.childWidth = TBIni::GetInt(kSection, "ChildW", width_, nullptr);
  info_.childHeight = TBIni::GetInt(kSection, "ChildH", height_, nullptr);
  info_.childX = TBIni::GetInt(kSection, "ChildX", (screen.width - info_.childWidth) / 2, nullptr);
  info_.childY =
      TBIni::GetInt(kSection, "ChildY", (screen.height - info_.childHeight) / 2, nullptr);
}

void WinControl::WriteInfo() {
  TBIni::SetInt(kSection, "ChildX", info_.childX, nullptr);
  TBIni::SetInt(kSection, "ChildY", info_.childY, nullptr);
  TBIni::SetInt(kSection, "ChildW", info_.childWidth, nullptr);
  TBIni::SetInt(kSection, "ChildH", info_.childHeight, nullptr);
  TBIni::SetInt(kSection, "MainFullScreen", info_.mainFullScreen, nullptr);
  TBIni::SetInt(kSection, "ChildFullscreen", info_.childFullScreen, nullptr);
}

void WinControl::EnterFullScreen() {
  if (mode_ != win_mode::kFullScreen || !main_) return;
  plat::showWindow(main_, plat::ShowCommand::Restore);
  if (presenter_ == nullptr) {
    presenter_ = plat::Presenter::of(main_);
    ownPresenter_ = presenter_ == nullptr;
    if (ownPresenter_) presenter_ = plat::Presenter::create(main_, width_, height_, true);
  }
  // A refused full screen leaves the menus in the window as it is.
  if (presenter_ != nullptr) presenter_->setFullScreen(true);
}

void WinControl::LeaveFullScreen(bool minimise) {
  if (mode_ != win_mode::kFullScreen || presenter_ == nullptr) return;
  presenter_->setFullScreen(false);
  if (minimise && main_) plat::showWindow(main_, plat::ShowCommand::Minimize);
}

void WinControl::Create(int32_t bits) {
  TBProcessMessages(0, false);
  if (child_) return;
  main_ = TBMainWindow;
  if (!plat::isWindow(main_)) return;
  // The main window's client area is the menus' size; full screen scales it up.
  plat::setClientSize(main_, width_, height_);
  EnterFullScreen();
  ReadInfo();
  previousProc_ = plat::setWindowProc(main_, MainWindowProc);
  plat::setWindowProperty(main_, kProperty, reinterpret_cast<intptr_t>(this));
  plat::setWindowText(main_, title_);
  const uint32_t style = mode_ == win_mode::kFixedWindow ? fixedStyle_ : windowedStyle_;
  // The child covers the client area: no frame or caption of its own.
  child_ = TBWindow::CreateChild(title_, ChildWindowProc,
                                 int32_t((style & plat::ws::Visible) | plat::ws::Child), 0, 0,
                                 width_, height_);
  if (child_) plat::setWindowProperty(child_, kProperty, reinterpret_cast<intptr_t>(this));
  SetBits(bits != 0 ? bits : bits_);
  plat::showWindow(main_, plat::ShowCommand::ShowNormal);
  TBProcessMessages(0, false);
}

bool WinControl::SetBits(int32_t bits) {
  if (bits == 0) bits = bits_;
  if (bits != 8 && bits != 16) return false;
  if (mainBuffer_ != nullptr && mainBuffer_->bytesPerPixel() * 8 == bits) return true;
  if (!child_) {
    bits_ = bits;
    return true;
  }
  TBWinBuffer* old = mainBuffer_;
  TBWinBuffer* made = MakeFrameBuffer(child_, bits);
  if (made == nullptr) {
    if (hooks_.noBuffer) hooks_.noBuffer();
    return true;
  }
  if (old != nullptr) {
    TBPalette kept;
    if (old->palette() != nullptr) kept.Copy(*old->palette());
    old->CopyTo({0, 0, old->width(), old->height()}, made, {0, 0, made->width(), made->height()});
    TBHotspot::ReassignOwner(old, made);
    delete old;
    made->SetPalette(&kept);
  } else {
    made->Clear(0);
  }
  mainBuffer_ = made;
  made->MakeCurrent();
  made->Update({0, 0, made->width(), made->height()});
  made->SetFlags(kTBRecordDirty);
  bits_ = bits;
  for (TBHotspot* h = TBHotspot::Head(); h != nullptr; h = h->next()) {
    if (h->buffer == made) {
      TBHotspot::SetRedraw(1, 0, h->group);
      break;
    }
  }
  return true;
}

void WinControl::TrackCaption(bool) { captionState_ = 0; }

void WinControl::SetBackground(TBBuffer* background) {
  if (background_ != background) delete background_;
  background_ = background;
}

void WinControl::Destroy() {
  SetBackground(nullptr);
  if (child_) TBWindow::Destroy(child_);
  child_ = plat::kNoWindow;
  if (main_ && plat::isWindow(main_)) plat::removeWindowProperty(main_, kProperty);
  LeaveFullScreen(false);
  // The flight draws through a presenter of its own.
  if (ownPresenter_) delete presenter_;
  presenter_ = nullptr;
  ownPresenter_ = false;
  suspended_ = false;
}

void WinControl::RestoreWindow() {
  if (previousProc_ != nullptr && main_ && plat::isWindow(main_))
    plat::setWindowProc(main_, previousProc_);
  previousProc_ = nullptr;
  main_ = plat::kNoWindow;
}

void WinControl::Activate(bool active) {
  if (active) {
    if (!suspended_ || !child_) return;
    if (plat::isMinimized(main_)) plat::showWindow(main_, plat::ShowCommand::Restore);
    TBSound::Suspend(-1, 0);
    suspended_ = false;
    EnterFullScreen();
    return;
  }
  if (TBMciWindow::StopAll != nullptr) TBMciWindow::StopAll();
  TBSound::Stop(-1);
  TBSound::Suspend(-1, 1);
  suspended_ = true;
  LeaveFullScreen(true);
}

intptr_t WinControl::MainWindowProc(plat::WindowHandle window, uint32_t message, uintptr_t wParam,
                                    intptr_t lParam) {
  WinControl* control = controlOf(window);
  if (control == nullptr) return TBWindow::DefaultWindowProc(window, message, wParam, lParam);
  return control->MainHandler(window, message, wParam, lParam);
}

intptr_t WinControl::ChildWindowProc(plat::WindowHandle window, uint32_t message, uintptr_t wParam,
                                     intptr_t lParam) {
  WinControl* control = controlOf(window);
  if (control == nullptr) return TBWindow::ChildWindowProc(window, message, wParam, lParam);
  return control->ChildHandler(window, message, wParam, lParam);
}

intptr_t WinControl::MainHandler(plat::WindowHandle window, uint32_t message, uintptr_t wParam,
                                 intptr_t lParam) {
  switch (message) {
    case plat::msg::Close:
      if (hooks_.closeAsked) hooks_.closeAsked();
      return 0;
    case plat::msg::Destroy:
      SetBackground(nullptr);
      WriteInfo();
      break;
    case plat::msg::ActivateApp: Activate(wParam != 0); break;
    case plat::msg::SysCommand:
      // Neither sizing nor the screen saver acts on the full-screen window.
      if ((wParam & 0xFFF0) == plat::sc::ScreenSave) return 0;
      break;
    default: break;
  }
  return TBWindow::DefaultWindowProc(window, message, wParam, lParam);
}

intptr_t WinControl::ChildHandler(plat::WindowHandle window, uint32_t message, uintptr_t wParam,
                                  intptr_t lParam) {
  if (message == plat::msg::Destroy && mainBuffer_ != nullptr) {
    plat::removeWindowProperty(window, kProperty);
    delete mainBuffer_;
    mainBuffer_ = nullptr;
    child_ = plat::kNoWindow;
  }
  return TBWindow::ChildWindowProc(window, message, wParam, lParam);
}

}  // namespace shell
