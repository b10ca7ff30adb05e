#pragma once
// The program's entry: start-up, the message loop and the shutdown.

#include <string>
#include <string_view>

// Runs the program with its command line (the arguments after the program's
// name, joined by blanks) and returns the exit code: 0 when a second start
// finds the program running or the display cannot be opened, 1 when the
// program's folder cannot be made the current folder, else the quit
// message's code.
int WinMain(std::string_view commandLine);

// Makes the folder of the running executable the current folder. False
// (with the folder, or why there is none, in `problem`) when it cannot.
bool setWorkingDirectory(std::string* problem);

// After the loop: whatever ended it (the quit room's quit message, or the
// destroyed window's), the program is torn down through the quit room, so
// its exit (preferences saved, devices shut down) runs at the shutdown.
void leaveThroughQuitRoom();

// The single-instance lock's name.
inline constexpr const char kInstanceLockName[] = "ulmara";
