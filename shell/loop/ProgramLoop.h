#pragma once
// The shell's frame loop. One frame pumps the window messages until the
// frame's time is up, runs the input and drawing passes while the loop goes
// on, and presents what was drawn. Frames are paced from the end of one pump
// to the end of the next, with no catch-up after a slow frame.

#include <cstdint>

#include "toolbox/palette/TBPalette.h"

namespace shell {

// The pump's period for a rate: negative, so the pump keeps a rhythm from the
// end of its previous run; 0 for a rate of 0.
int32_t FramePeriodMs(int32_t framesPerSecond);

// Puts what was presented into the main window's buffers on the screen.
void ShowScreen();

class ProgramLoop {
 public:
  // What the loop does when the pump ends: a quit message arrived (with its
  // exit code), or the main window is gone or a termination signal came (the
  // shell leaves unasked).
  struct Exits {
    void (*quitMessage)(int exitCode) = nullptr;
    void (*windowLost)() = nullptr;
  };

  ProgramLoop() = default;
  virtual ~ProgramLoop() = default;
  ProgramLoop(const ProgramLoop&) = delete;
  ProgramLoop& operator=(const ProgramLoop&) = delete;

  // One frame; true while the loop is to go on.
  bool Step(int32_t framesPerSecond);

  virtual void HandleMessages(int32_t framesPerSecond);
  // The hotspots' input pass: a control that is used runs its screen's handler.
  virtual void ProcessInput();
  // Every hotspot that asks for it draws itself.
  virtual void Draw();
  virtual void Present();

  // Hands a palette over for the next present and sets it on the current
  // buffer at once; null hands nothing over.
  void SetPalette(const TBPalette* palette);

  void SetExits(const Exits& exits) { exits_ = exits; }
  // Ends the loop after the current frame.
  void End() { done_ = true; }
  bool done() const { return done_; }
  bool palettePending() const { return palettePending_; }
  // A new visit: running, no palette pending.
  void Restart();

 private:
  Exits exits_;
  bool palettePending_ = false;
  TBPalette palette_;
  bool done_ = false;
};

}  // namespace shell
