// lobbyfile: writes a lobby launch file, as a lobby program hands one to
// the game on its command line to join a server directly.
//
//   lobbyfile OUTPUT ADDRESS [STRING ...]
//
// ADDRESS (field 8, e.g. "UDP:127.0.0.1:4000") is written as given; the
// STRINGs fill the other string fields (1, 2, 5, 6 and 7) in order.

#include "net/game/LaunchFile.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 3 || std::strcmp(argv[1], "--help") == 0) {
    std::printf(
        "lobbyfile OUTPUT ADDRESS [STRING ...]\n"
        "Writes a lobby launch file: eight fields, strings as a u16 count of UTF-16 units;\n"
        "ADDRESS goes into field 8, the STRINGs into the string fields 1, 2, 5, 6 and 7.\n");
    return argc < 3 && !(argc == 2 && std::strcmp(argv[1], "--help") == 0) ? 1 : 0;
  }
  std::vector<std::u16string> strings(5);
  for (int i = 3; i < argc && i - 3 < 5; ++i)
    strings[size_t(i - 3)] = LaunchFile::fromUtf8(argv[i]);
  strings.push_back(LaunchFile::fromUtf8(argv[2]));
  const std::vector<uint8_t> bytes = LaunchFile::encode(strings);
  FILE* file = std::fopen(argv[1], "wb");
  if (!file) {
    std::fprintf(stderr, "lobbyfile: cannot write %s\n", argv[1]);
    return 1;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (std::fclose(file) != 0 || !written) {
    std::fprintf(stderr, "lobbyfile: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
