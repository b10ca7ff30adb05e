/*
 * Holds what one visit of the shell shares and carries out the ways of ending it. ExitShell takes
 * down picture, window and sounds and then ends the loop; ConfirmQuit adds an exit code and the
 * quit request before it. The fatal path ends the loop itself, after a system message box, and
 * leaves the window control alone. ResetShellFrame prepares the next visit but does not touch the
 * program's block, which SetShellTransData sets.
 */
#include "shell/frame/ShellFrame.h"

#include "platform/MessageBox.h"
#include "records/TransData.h"
#include "shell/dialogs/MessageBox.h"
#include "shell/loop/ShellLoop.h"
#include "shell/window/WinControl.h"
#include "toolbox/palette/TBPalette.h"
#include "toolbox/settings/TBIni.h"
#include "toolbox/sound/TBSoundDevice.h"

#include <string>

namespace shell {

namespace {

struct FrameState {
  TransData* data = nullptr;
  int32_t exitCode = 0;
  bool fatal = false;
};

FrameState& state() {
  static FrameState s;
  return s;
}

void requestQuit() {
  // Between visits the block is null and the request is dropped.
  if (TransData* data = state().data) data->quitRequested = 1;
}

}  // namespace

TransData* ShellTransData() { return state().data; }
void SetShellTransData(TransData* data) { state().data = data; }
int32_t ShellExitCode() { return state().exitCode; }
bool HadFatalError() { return state().fatal; }

ShellLoop& TheShellLoop() {
  static ShellLoop loop;
  return loop;
}

void ResetShellFrame() {
  state().exitCode = 0;
  state().fatal = false;
  TheShellLoop().Restart();
}

void ExitShell() {
  // Black first, so the window's change is not seen.
  const TBPalette black;
  TBRealizePalette(&black, 1);
  TheWinControl().Destroy();
  ShutdownShellSounds();
  TheShellLoop().End();
}

void ConfirmQuit(int32_t exitCode) {
  // Any answer but Yes returns before the exit code or the quit request is touched.
  if (ShowMessage(kMessageYesNo, kQuitQuestion) != kAnswerYes) return;
  state().exitCode = exitCode;
  requestQuit();
  ExitShell();
}

void FatalShellError() { FatalShellErrorSaying(kFatalText); }

void RefusedInterface(const char* interfaceName) {
  std::string text = "The interface file ";
  // A null name becomes an empty one, since appending a null pointer to a std::string is
  // undefined.
  text += interfaceName ? interfaceName : "";
  text += " cannot be read: the game's files are damaged. The menus end.";
  FatalShellErrorSaying(text.c_str());
}

void FatalShellErrorSaying(const char* text) {
  // Sounds stop first, because the box holds up the program until it is answered.
  ShutdownShellSounds();
  plat::showMessageBox(text, kFatalCaption, plat::MessageBoxButtons::Ok,
                       plat::MessageBoxIcon::Error);
  state().fatal = true;
  requestQuit();
  TheShellLoop().End();
}

void InitShellSounds() {
  constexpr uint32_t kEffects = 3000, kStreams = 4000, kMusic = 1000, kDisc = 2000;
  constexpr int32_t kSpan = 999, kDiscSpan = 199;
  // A setting of 0 leaves the shell with no sound device at all.
  if (TBIni::GetInt("Prefs", "InitSounds", 1, nullptr) == 0) return;
  // With DirectSound at 0 the wave device takes the effects' numbers from 3000, and nothing is
  // created for the streams from 4000.
  if (TBIni::GetInt("Prefs", "DirectSound", 1, nullptr) != 0) {
    TBSoundDeviceDirect::Create(kEffects, kSpan, nullptr, 0);
    TBSoundDeviceDirectStream::Create(kStreams, kSpan);
  }
  // Refused with the overlap error while the direct device holds the range.
  TBSoundDeviceWave::Create(kEffects, kSpan);
  TBSoundDeviceMIDI::Create(kMusic, kSpan);
  TBSoundDeviceCD::Create(kDisc, kDiscSpan);
}

void ShutdownShellSounds() { TBSoundDevice::DestroyAll(); }

}  // namespace shell
