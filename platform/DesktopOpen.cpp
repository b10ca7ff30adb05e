#include "platform/DesktopOpen.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>
#include <utility>

extern char** environ;

namespace plat {
namespace {

ProgramLauncher customLauncher;

bool spawnProgram(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawn(&child, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
  // The opener may run for as long as its viewer does; reap it whenever it ends.
  std::thread([child] { waitpid(child, nullptr, 0); }).detach();
  return true;
}

}  // namespace

bool haveDesktop() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

std::string findOnPath(std::string_view program) {
  if (program.empty() || program.find('/') != std::string_view::npos) return {};
  const char* path = std::getenv("PATH");
  if (!path) return {};
  std::string_view folders(path);
  while (true) {
    const size_t colon = folders.find(':');
    std::string folder(folders.substr(0, colon));
    if (!folder.empty()) {
      std::string candidate = folder + "/" + std::string(program);
      struct stat info {};
      if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
          access(candidate.c_str(), X_OK) == 0) {
        return candidate;
      }
    }
    if (colon == std::string_view::npos) break;
    folders.remove_prefix(colon + 1);
  }
  return {};
}

DesktopOpenResult openWithDesktop(std::string_view path) {
  if (!haveDesktop()) return DesktopOpenResult::NoDesktop;
  const std::string opener = findOnPath("xdg-open");
  if (opener.empty()) return DesktopOpenResult::NoOpener;
  // A relative path that begins with '-' would read as an option.
  std::string argument = !path.empty() && path.front() == '-' ? "./" : "";
  argument += path;
  const std::vector<std::string> argv = {opener, argument};
  const bool started = customLauncher ? customLauncher(argv) : spawnProgram(argv);
  return started ? DesktopOpenResult::Started : DesktopOpenResult::Failed;
}

void setProgramLauncher(ProgramLauncher launcher) { customLauncher = std::move(launcher); }

}  // namespace plat
