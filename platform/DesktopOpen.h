#pragma once
// Opening a file with the desktop's own opener (xdg-open): the program is
// started directly with the file as its one argument, never through a
// shell, so no character of the path can change what runs. Where there is
// no desktop (neither DISPLAY nor WAYLAND_DISPLAY set) or no xdg-open on
// the PATH, nothing is started.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

enum class DesktopOpenResult {
  Started,    // the opener runs
  NoDesktop,  // no DISPLAY or WAYLAND_DISPLAY
  NoOpener,   // no executable xdg-open on the PATH
  Failed      // it could not be started
};

DesktopOpenResult openWithDesktop(std::string_view path);

// Whether there is a desktop session: DISPLAY or WAYLAND_DISPLAY set.
bool haveDesktop();

// The full path of `program` found on the PATH, empty when there is none.
std::string findOnPath(std::string_view program);

// Starts a program: argv[0] is its full path, the rest its arguments; true
// when it was started. Tests replace it so that no opener ever starts; an
// empty launcher restores the real one (posix_spawn, reaped in the
// background).
using ProgramLauncher = std::function<bool(const std::vector<std::string>& argv)>;
void setProgramLauncher(ProgramLauncher launcher);

}  // namespace plat
