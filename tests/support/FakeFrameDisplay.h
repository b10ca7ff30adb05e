#pragma once
// A display for the tests of the frame and the rooms: it answers what the
// test sets and writes every call it gets in its log. While it lives it is
// the frame's display; once it is gone the defaults answer again.

#include "services/display/MenuPalette.h"
#include "services/frame/FrameDisplay.h"

#include <algorithm>
#include <string>
#include <vector>

namespace testsupport {

class FakeFrameDisplay final : public FrameDisplay {
 public:
  FakeFrameDisplay() { setFrameDisplay(this); }
  ~FakeFrameDisplay() override { setFrameDisplay(nullptr); }
  FakeFrameDisplay(const FakeFrameDisplay&) = delete;
  FakeFrameDisplay& operator=(const FakeFrameDisplay&) = delete;

  // The answers.
  bool surface = true;
  bool switching = false;
  uint32_t mode = kWindowedMode;
  bool reset = false;  // cleared by clearResetPending()
  int cursor = 0;      // set by setCursor()
  GFXSurface* graphics = nullptr;

  // The calls in their order: "lock", "clear 0", "fill 570 235" (the
  // rectangle's right edge and the colour), "cursor 4", "menu display", ...
  std::vector<std::string> log;
  // The last palette applied now, and how many were (nullptr is not counted).
  MenuPalette applied;
  int appliedCount = 0;

  int count(const std::string& call) const {
    return static_cast<int>(std::count(log.begin(), log.end(), call));
  }

  void activateApp(bool active) override { log.push_back(active ? "activate" : "deactivate"); }
  void fitWindow() override { log.push_back("fit"); }
  bool surfaceExists() override { return surface; }
  bool switchInProgress() override { return switching; }
  uint32_t displayMode() override { return mode; }
  void setMaximized() override { log.push_back("maximize"); }
  void clearMaximized() override { log.push_back("restore"); }
  void paintWindow() override { log.push_back("paint"); }
  void reinstallPalette() override { log.push_back("reinstall palette"); }
  int getCursor() override { return cursor; }
  void setCursor(int kind) override {
    cursor = kind;
    log.push_back("cursor " + std::to_string(kind));
  }
  bool resetPending() override { return reset; }
  void clearResetPending() override {
    reset = false;
    log.push_back("clear reset");
  }
  void useSimDisplayMode(bool simulation) override {
    log.push_back(simulation ? "simulation display" : "menu display");
  }
  void setMenuMode(bool on) override { log.push_back(on ? "menu mode on" : "menu mode off"); }
  void lockScreen() override { log.push_back("lock"); }
  void unlockScreen() override { log.push_back("unlock"); }
  void finishFrame() override { log.push_back("finish"); }
  void clearScreen(uint8_t colour) override { log.push_back("clear " + std::to_string(colour)); }
  void fillRect(const RectI& rect, uint8_t colour) override {
    log.push_back("fill " + std::to_string(rect.x1) + " " + std::to_string(colour));
  }
  void setPendingPalette(const MenuPalette*) override { log.push_back("pending palette"); }
  void applyPalette(const MenuPalette* palette) override {
    log.push_back("apply palette");
    if (!palette) return;
    applied = *palette;
    ++appliedCount;
  }
  GFXSurface* gfxSurface() override { return graphics; }
};

}  // namespace testsupport
