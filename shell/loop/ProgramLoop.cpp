#include "shell/loop/ProgramLoop.h"

#include "platform/Presenter.h"
#include "platform/TerminationSignal.h"
#include "platform/Window.h"
#include "toolbox/draw/TBBuffer.h"
#include "toolbox/draw/TBDirty.h"
#include "toolbox/hotspots/TBHotspot.h"
#include "toolbox/input/TBCursor.h"
#include "toolbox/input/TBInput.h"
#include "toolbox/pump/TBProcessMessages.h"

namespace shell {

namespace {

// A buffer whose dirty rectangles reach the screen: a part of another
// buffer, or a window buffer bound to a window.
bool isShown(const TBBuffer& buffer) {
  return buffer.parent() || (buffer.kind() == TBBuffer::kWindow && buffer.GetWindow());
}

}  // namespace

int32_t FramePeriodMs(int32_t framesPerSecond) {
  return framesPerSecond ? -1000 / framesPerSecond : 0;
}

bool ProgramLoop::Step(int32_t framesPerSecond) {
  HandleMessages(framesPerSecond);
  ProcessInput();
  if (!done_) Draw();
  Present();
  return !done_;
}

void ProgramLoop::HandleMessages(int32_t framesPerSecond) {
  const bool went = !TBProcessMessages(FramePeriodMs(framesPerSecond), true);
  if (plat::terminationRequested()) {
    // A termination signal: the shell leaves as its Quit does, unasked.
    if (exits_.windowLost) exits_.windowLost();
    End();
    return;
  }
  if (went) {
    // A vanished main window cannot show the quit question, and asking again
    // every frame would never end: the shell leaves as if the user quit.
    if (!plat::isWindow(TBMainWindow)) {
      if (exits_.windowLost) exits_.windowLost();
      End();
      return;
    }
    if (exits_.quitMessage) exits_.quitMessage(TBExitCode());
  }
  TBInput::Poll();
  TBSetCursor(kTBCursorRelease, 0);
}

void ProgramLoop::ProcessInput() { TBHotspot::ProcessAll(0); }

void ProgramLoop::Draw() { TBHotspot::DrawAll(0, 0); }

void ProgramLoop::Present() {
  TBBuffer* const first = TBBuffer::Current();
  if (palettePending_ && first) {
    first->SetPalette(&palette_);
    first->RealizePalette(0);
    palettePending_ = false;
  }
  TBBuffer* buffer = first;
  while (buffer) {
    if (buffer->dirty() && isShown(*buffer)) {
      buffer->dirty()->Flush(buffer);
      buffer->dirty()->Clear();
    }
    buffer = buffer->next();
    if (buffer == first) break;
  }
  TBSetCursor(kTBCursorRequested, kTBCursorApply);
  ShowScreen();
}

void ShowScreen() {
  if (plat::Presenter* presenter = plat::Presenter::of(TBMainWindow)) presenter->show();
}

void ProgramLoop::SetPalette(const TBPalette* palette) {
  palettePending_ = palette != nullptr;
  if (!palette) return;
  palette_.Copy(*palette);
  TBGlobalPalette.Copy(*palette);
  if (TBBuffer* current = TBBuffer::Current()) current->SetPalette(&palette_);
}

void ProgramLoop::Restart() {
  done_ = false;
  palettePending_ = false;
}

}  // namespace shell
