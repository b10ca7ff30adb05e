#include "platform/DebugBreak.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>

namespace plat {

bool debuggerPresent() {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string key = "TracerPid:";
  while (std::getline(status, line)) {
    if (line.compare(0, key.size(), key) == 0) return std::atol(line.c_str() + key.size()) != 0;
  }
  return false;
}

void debugBreak() {
  if (debuggerPresent()) std::raise(SIGTRAP);
}

}  // namespace plat
