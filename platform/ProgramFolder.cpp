#include "platform/ProgramFolder.h"

#include <dlfcn.h>
#include <unistd.h>
#include <climits>
#include <cstdlib>

namespace plat {

std::string programFolder() {
  char buffer[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return {};
  std::string path(buffer, static_cast<size_t>(length));
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string moduleFileOf(const void* address) {
  Dl_info info;
  if (dladdr(address, &info) == 0 || !info.dli_fname || !*info.dli_fname) return {};
  std::string path = info.dli_fname;
  if (path[0] == '/') return path;
  // The main program is named as it was started, relative to the folder it
  // was started in, which may no longer be the current one.
  char exe[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (length > 0) {
    const std::string program(exe, static_cast<size_t>(length));
    const auto name = [](const std::string& p) { return p.substr(p.rfind('/') + 1); };
    if (name(program) == name(path)) return program;
  }
  char full[PATH_MAX];
  return realpath(path.c_str(), full) ? std::string(full) : path;
}

}  // namespace plat
