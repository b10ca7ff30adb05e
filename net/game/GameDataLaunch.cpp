#include "net/game/GameData.h"
#include "net/game/LaunchFile.h"

#include <cstring>
#include <string>

// The command line splits at single spaces; an empty token (a leading or a
// doubled space) ends the walk. Files that cannot be read are skipped.
void GameData::checkForSpecificGame(const char* commandLine) {
  std::memset(directConnect, 0, sizeof directConnect);
  if (!commandLine) return;
  char line[256] = {};
  std::strncpy(line, commandLine, sizeof line - 1);
  const std::string text = line;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = std::min(text.find(' ', start), text.size());
    if (end == start) return;
    std::string address;
    if (LaunchFile::read(text.substr(start, end - start), &address) ==
        LaunchFile::Result::kAddress) {
      // At most 47 characters, so the Game Finder always reads a terminated text.
      std::strncpy(directConnect, address.c_str(), sizeof directConnect - 1);
      return;
    }
    start = end + 1;
  }
}
