#pragma once
// What a visit of the shell shares: the program's block, the one frame loop
// and window control, and the ways out of the menus (a screen that leaves,
// the quit question, a fatal error).

#include <cstdint>

struct TransData;

namespace shell {

class ShellLoop;

// The program's block of this visit (null between visits).
TransData* ShellTransData();
void SetShellTransData(TransData* data);
ShellLoop& TheShellLoop();
// The exit code of a quit.
int32_t ShellExitCode();

// Ends the loop after the current frame: the screen goes black, the window
// control lets the window go and every sound device is destroyed.
void ExitShell();
// Asks the user; Yes ends the shell with the quit request set.
void ConfirmQuit(int32_t exitCode);
// The main buffer could not be made: the system's box, and the shell ends
// with the quit request set.
void FatalShellError();
// The same with a text of its own.
void FatalShellErrorSaying(const char* text);
// A screen's interface file could not be loaded: the fatal box names it.
void RefusedInterface(const char* interfaceName);
bool HadFatalError();

// The sound devices of the menus, as the settings "InitSounds" and
// "DirectSound" of "Prefs" choose them.
void InitShellSounds();
void ShutdownShellSounds();

// A new visit: running, nothing fatal, no exit code.
void ResetShellFrame();

// The texts of the two questions.
inline constexpr char kQuitQuestion[] = "Are you sure? --- Are you sure you want to quit?";
inline constexpr char kFatalText[] =
    "A fatal internal error has occurred.  The program has been terminated.";
inline constexpr char kFatalCaption[] = "Fatal Error";

}  // namespace shell
