// Lobby launch files named on the command line.

#include "net/game/GameData.h"
#include "net/game/LaunchFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::string fileOf(const std::vector<std::u16string>& strings) {
  const std::vector<uint8_t> bytes = LaunchFile::encode(strings);
  return std::string(bytes.begin(), bytes.end());
}

std::string withAddress(const std::string& address) {
  return fileOf({u"lobby", u"player", u"", u"", u"", LaunchFile::fromUtf8(address)});
}

std::string address(int length) {
  std::string text = "UDP:127.0.0.1:";
  while (int(text.size()) < length) text += '9';
  return text;
}

TEST(LaunchFiles, CommandLinesFindTheFirstAddress) {
  testsupport::TempFolder folder;
  testsupport::ScopedCurrentFolder inFolder(folder.path());
  folder.write("plain.lob", withAddress("IPX:1234"));
  folder.write("game.lob", withAddress("UDP:127.0.0.1:4000"));
  folder.write("other.lob", withAddress("UDP:127.0.0.1:5000"));
  folder.write("long48.lob", withAddress(address(48)));
  folder.write("long60.lob", withAddress(address(60)));
  folder.write("short.lob", withAddress("UDP:1").substr(0, 9));  // ends inside field 2
  std::string huge = fileOf({u"x"});
  huge[0] = char(0xD0);  // a first string of 2000 units
  huge[1] = char(0x07);
  huge += std::string(4000, 'a');
  folder.write("huge.lob", huge);
  const struct {
    const char* line;
    std::string expected;
  } cases[] = {
      {"PLAIN.LOB GAME.LOB", "UDP:127.0.0.1:4000"},  // upper-cased, found without case
      {"GAME.LOB OTHER.LOB", "UDP:127.0.0.1:4000"},
      {"MISSING.LOB OTHER.LOB", "UDP:127.0.0.1:5000"},
      {" GAME.LOB", ""},  // a leading space ends the walk at once
      {"PLAIN.LOB  GAME.LOB", ""},
      {"LONG48.LOB", address(47)},
      {"LONG60.LOB", address(47)},
      {"SHORT.LOB GAME.LOB", "UDP:127.0.0.1:4000"},
      {"HUGE.LOB OTHER.LOB", "UDP:127.0.0.1:5000"},
      {"", ""},
  };
  for (const auto& c : cases) {
    GameData data;
    std::strcpy(data.directConnect, "stale");
    data.checkForSpecificGame(c.line);
    EXPECT_EQ(std::string(data.directConnect), c.expected) << c.line;
  }
}

TEST(LaunchFiles, ReaderRefusesStringsBeyondItsBuffer) {
  testsupport::TempFolder folder;
  std::u16string tooLong(LaunchFile::kMaxUnits + 1, u'a');
  folder.write("a.lob", fileOf({u"", u"", u"", u"", u"", u"UDP:" + tooLong}));
  folder.write("b.lob", fileOf({u"", u"", u"", u"", u"", u"UDP:h\u00e9"}));
  std::string text;
  EXPECT_EQ(LaunchFile::read(folder.file("a.lob"), &text), LaunchFile::Result::kRefused);
  EXPECT_EQ(LaunchFile::read(folder.file("b.lob"), &text), LaunchFile::Result::kAddress);
  EXPECT_EQ(text, "UDP:h\xc3\xa9");
  EXPECT_EQ(LaunchFile::read(folder.file("none.lob"), &text), LaunchFile::Result::kUnreadable);
}

}  // namespace
