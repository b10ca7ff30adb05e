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
  // The main program may be named as it was started; make it full.
  char full[PATH_MAX];
  if (realpath(path.c_str(), full)) path = full;
  return path;
}

}  // namespace plat
