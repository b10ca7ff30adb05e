// A lobby program starts the game with a launch file on its command line:
// the start reads it, so the Game Finder knows the server to join.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/rooms/RoomTable.h"
#include "app/startup/Startup.h"
#include "net/game/GameData.h"
#include "net/game/LaunchFile.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(StartupLaunchFile, TheCommandLinesLaunchFileNamesTheServer) {
  testsupport::TempFolder locks;
  setenv("XDG_RUNTIME_DIR", locks.path().c_str(), 1);
  // The start upper-cases its command line, so the file's name is in capitals;
  // it is found from the program's folder, which the start makes current.
  const std::string path = plat::programFolder() + "/NETSTART.LOB";
  const std::vector<uint8_t> bytes = LaunchFile::encode(
      {u"lobby", u"player", u"", u"", u"", LaunchFile::fromUtf8("UDP:127.0.0.1:4711")});
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  gameData().checkForSpecificGame(nullptr);
  plat::setMessageBoxHandler([](std::string_view, std::string_view, plat::MessageBoxButtons) {
    return plat::MessageBoxAnswer::Ok;
  });
  EXPECT_EQ(WinMain("-window netstart.lob"), 0);
  plat::setMessageBoxHandler(nullptr);
  std::remove(path.c_str());
  EXPECT_STREQ(gameData().directConnect, "UDP:127.0.0.1:4711");
  gameData().checkForSpecificGame(nullptr);
}

}  // namespace
