// metaserver: the test directory server (never shipped). It lists the games
// given on its command line to every listing request on 127.0.0.1 until its
// time is up.
//
//   metaserver [--seconds N] [--subdir] ADDRESS...
//
// Its first line of output is its own address text ("TCP:127.0.0.1:PORT").

#include "tests/multiplayer/MetaServer.h"
#include "platform/Clock.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  uint32_t seconds = 60;
  std::vector<testmeta::MetaEntry> entries;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--help") {
      std::printf("metaserver [--seconds N] [--subdir] ADDRESS...: a test directory server\n");
      return 0;
    }
    if (option == "--seconds" && i + 1 < argc) {
      seconds = uint32_t(std::atoi(argv[++i]));
    } else if (option == "--subdir") {
      entries.push_back(testmeta::subDirectory());
    } else {
      entries.push_back(testmeta::game(option));
    }
  }
  testmeta::MetaServer server(testmeta::ReplyMode::Listing, entries);
  if (!server.started()) {
    std::fprintf(stderr, "metaserver: cannot listen on 127.0.0.1\n");
    return 1;
  }
  std::printf("%s\n", server.addressText().c_str());
  std::fflush(stdout);
  plat::sleepMs(seconds * 1000);
  return 0;
}
