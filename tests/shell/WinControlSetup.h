#pragma once
// A window control set up as the shell sets its own, in the mode and with
// the flags a test asks for, and created on the main window (TBMainWindow).

#include <cstdint>
#include <memory>

#include "shell/window/WinControl.h"

namespace shelltest {

inline constexpr uint32_t kWindowedStyle = 0x10CD0000;  // caption, system menu, sizing, maximise
inline constexpr uint32_t kFixedStyle = 0x10C00000;     // caption
inline constexpr uint32_t kAllFlags = 15;

inline std::unique_ptr<shell::WinControl> makeWinControl(int32_t mode, uint32_t flags,
                                                         const char* title) {
  auto control = std::make_unique<shell::WinControl>();
  control->SetTitle(title);
  control->SetFlags(flags);
  control->SetWindowedStyle(kWindowedStyle);
  control->SetFixedStyle(kFixedStyle);
  control->SetSize(800, 600);
  control->SetMode(mode);
  control->SetBits(16);
  control->Create(0);
  return control;
}

}  // namespace shelltest
