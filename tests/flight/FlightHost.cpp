#include "tests/flight/FlightHost.h"

#include "platform/MessageQueue.h"

namespace fs = std::filesystem;

void linkGameData(const fs::path& from, const fs::path& to) {
  std::error_code ignored;
  fs::create_directory(to, ignored);
  for (const fs::directory_entry& entry : fs::directory_iterator(from, ignored)) {
    const fs::path target = to / entry.path().filename();
    if (entry.is_directory())
      linkGameData(entry.path(), target);
    else
      fs::create_symlink(entry.path(), target, ignored);
  }
}

void pumpMessages() {
  plat::Message message;
  for (int i = 0; i < 1000 && plat::peekMessage(message); ++i) plat::dispatchMessage(message);
}
