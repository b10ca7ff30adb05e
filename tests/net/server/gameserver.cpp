// gameserver: the test game server (never shipped). It advertises one game
// on the loop-back address and plays the server's part of the lobby, the
// pre-flight exchange and a scripted flight with every client, recording
// what each client sends; it exits when the last client has left or its
// time is up.
//
//   gameserver [--seconds N] [--password TEXT] [--checksum HEX] [--script FILE]
//              [--record FILE] [--silence MS] [--vanish MS] [--slots N] [--weather N]
//              [--game-type N] [--aircraft LIST]
//
// Its first line of output is the game's address text.

#include "tests/net/server/GameServer.h"
#include "net/NetInterfaces.h"
#include "platform/Clock.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void usage() {
  std::printf(
      "gameserver: a test game server on 127.0.0.1\n"
      "  --seconds N      stop after N seconds (default 60)\n"
      "  --password TEXT  the game's password (default none)\n"
      "  --checksum HEX   the data checksum a player plane must carry\n"
      "  --script FILE    lines \"<ms after go> <hex message>\" sent to each flying client,\n"
      "                   \"<ms after go> update <hex block>\" its update layer's block\n"
      "  --record FILE    a line for every message a client sends\n"
      "  --silence MS     after the first go, answer nothing for MS\n"
      "  --vanish MS      MS after the first go, exit without a word\n"
      "  --slots N, --weather N, --game-type N   values of the ground rules\n"
      "  --aircraft LIST  the aircraft types offered, as numbers with commas (default none)\n");
}

// "17,27": the bits of those types in the two words of the flyable set.
bool offerAircraft(const char* list, uint32_t flyable[2]) {
  constexpr long kTypes = 47;
  for (const char* at = list; *at;) {
    char* end = nullptr;
    const long type = std::strtol(at, &end, 10);
    if (end == at || type < 0 || type >= kTypes || (*end && *end != ',')) return false;
    flyable[type / 32] |= 1u << (type % 32);
    at = *end ? end + 1 : end;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  uint32_t seconds = 60;
  testserver::ServerOptions options;
  options.rules.slotCount = 8;
  std::string recordPath;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--help") {
      usage();
      return 0;
    }
    if (i + 1 >= argc) {
      usage();
      return 1;
    }
    const char* value = argv[++i];
    if (option == "--seconds") {
      seconds = uint32_t(std::atoi(value));
    } else if (option == "--password") {
      options.password = value;
    } else if (option == "--checksum") {
      options.expectedChecksum = uint32_t(std::strtoul(value, nullptr, 16));
    } else if (option == "--script") {
      if (!testserver::readScript(value, &options.script)) {
        std::fprintf(stderr, "gameserver: cannot read %s\n", value);
        return 1;
      }
    } else if (option == "--record") {
      recordPath = value;
    } else if (option == "--silence") {
      options.silenceAfterGoMs = uint32_t(std::atoi(value));
    } else if (option == "--vanish") {
      options.vanishAfterGoMs = uint32_t(std::atoi(value));
    } else if (option == "--slots") {
      options.rules.slotCount = int8_t(std::atoi(value));
    } else if (option == "--weather") {
      options.rules.weather = int8_t(std::atoi(value));
    } else if (option == "--aircraft") {
      if (!offerAircraft(value, options.rules.flyable)) {
        usage();
        return 1;
      }
    } else if (option == "--game-type") {
      options.rules.gameType = uint32_t(std::atoi(value));
    } else {
      usage();
      return 1;
    }
  }
  FILE* record = recordPath.empty() ? nullptr : std::fopen(recordPath.c_str(), "w");
  NetTransport* transport = nullptr;
  if (getNetTransportAuthority()->createTransport(&transport, "UDP", 0) != NetStatus::kOk) {
    std::fprintf(stderr, "gameserver: no UDP transport\n");
    return 1;
  }
  NetTransportParams params;
  params.sendRate = 4096;
  params.receiveRate = 4096;
  params.packetSize = 512;
  transport->setParameters(params);
  int result = 2;
  {
    testserver::GameServer server(transport, options, record);
    if (!server.start()) return 1;
    char text[64] = {};
    transport->getLocalAddressText(text, sizeof text);
    // The address text may carry the host's name after the port.
    std::string address = text;
    address = address.substr(0, address.find(' '));
    std::printf("%s\n", address.c_str());
    std::fflush(stdout);
    const uint32_t start = plat::tickMs();
    while (plat::tickDiff(plat::tickMs(), start) < int32_t(seconds * 1000)) {
      if (!server.poll() || server.vanished()) {
        result = 0;
        break;
      }
      plat::sleepMs(1);
    }
  }
  transport->release();
  if (record) std::fclose(record);
  return result;
}
