#include "platform/Ini.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

using testsupport::TempFolder;

const char* kMplayer =
    "; multiplayer settings\r\n"
    "[Winsock]\r\n"
    "  Port = 6073  \r\n"
    "port=1\r\n"
    "Name=\"  quoted  \"\r\n"
    "this line is malformed\r\n"
    "=no key\r\n"
    "[MetaServers\r\n"
    "Stray=still Winsock\r\n"
    "[metaservers]\r\n"
    "Server=master1.example:6073\r\n"
    "server=master2.example\r\n"
    "Other=x\r\n"
    "[ Empty ]\r\n"
    "[WINSOCK]\r\n"
    "Port=999\r\n";

class IniTest : public ::testing::Test {
 protected:
  void SetUp() override { temp.write("mplayer.ini", kMplayer); }
  std::string path() const { return temp.file("MPlayer.INI"); }
  TempFolder temp;
};

TEST_F(IniTest, ReadsKeysWithoutRegardToCase) {
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"Winsock", "Port", "6073"},            // blanks trimmed, first duplicate wins
      {"WINSOCK", "PORT", "6073"},            // the first of two same sections
      {"winsock", "Name", "  quoted  "},      // quotes removed, blanks inside kept
      {"Winsock", "Stray", "still Winsock"},  // a header without ']' is no section
      {"MetaServers", "SERVER", "master1.example:6073"},
      {"Winsock", "this line is malformed", "dflt"},
      {"Winsock", "", "dflt"},
      {"Empty", "Port", "dflt"},
      {"NoSuchSection", "Port", "dflt"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(plat::readIniString(path(), c.section, c.key, "dflt"), c.value)
        << c.section << "/" << c.key;
}

TEST_F(IniTest, ValuesAreCutToTheCallersBuffer) {
  char buffer[8];
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(plat::readIniString(path(), "MetaServers", "Server", "", buffer, 8), 7u);
  EXPECT_STREQ(buffer, "master1");
  EXPECT_EQ(plat::readIniString(path(), "Winsock", "Missing", "default text", buffer, 4), 3u);
  EXPECT_STREQ(buffer, "def");
  EXPECT_EQ(plat::readIniString(path(), "Winsock", "Port", "", buffer, 1), 0u);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(plat::readIniString(path(), "Winsock", "Port", "", nullptr, 0), 0u);
}

TEST_F(IniTest, Integers) {
  temp.write("n.ini",
             "[AttribPoints]\nEachToolPoints=-12abc\nBlank=\nWord=abc\nHuge=99999999999\n"
             "Spaced=  +7\n");
  std::string n = temp.file("n.ini");
  EXPECT_EQ(plat::readIniInt(path(), "Winsock", "Port", -1), 6073);
  EXPECT_EQ(plat::readIniInt(n, "AttribPoints", "EachToolPoints", -1), -12);
  EXPECT_EQ(plat::readIniInt(n, "AttribPoints", "Blank", -1), 0);
  EXPECT_EQ(plat::readIniInt(n, "AttribPoints", "Word", -1), 0);
  EXPECT_EQ(plat::readIniInt(n, "AttribPoints", "Huge", -1), 2147483647);
  EXPECT_EQ(plat::readIniInt(n, "AttribPoints", "Spaced", -1), 7);
  EXPECT_EQ(plat::readIniInt(n, "AttribPoints", "Missing", -1), -1);
}

TEST_F(IniTest, SectionsKeysAndSectionNames) {
  using Texts = std::vector<std::string>;
  EXPECT_EQ(plat::readIniSection(path(), "METASERVERS"),
            (Texts{"Server=master1.example:6073", "server=master2.example", "Other=x"}));
  EXPECT_EQ(plat::readIniKeys(path(), "Winsock"), (Texts{"Port", "Name", "Stray"}));
  EXPECT_EQ(plat::readIniSectionNames(path()), (Texts{"Winsock", "metaservers", "Empty"}));
  EXPECT_TRUE(plat::readIniSection(path(), "Empty").empty());
  EXPECT_TRUE(plat::readIniSection(path(), "None").empty());
}

TEST(Ini, MissingOrUnreadableFileReadsAsEmpty) {
  TempFolder temp;
  EXPECT_EQ(plat::readIniString(temp.file("none.ini"), "S", "K", "d"), "d");
  EXPECT_EQ(plat::readIniInt(temp.file("none.ini"), "S", "K", 5), 5);
  EXPECT_TRUE(plat::readIniSectionNames(temp.file("none.ini")).empty());
  EXPECT_EQ(plat::readIniString(temp.path(), "S", "K", "d"), "d");  // a folder
  EXPECT_EQ(plat::readIniString("", "S", "K", "d"), "d");
  const char junk[] = "\0\0[S]\0K=1\xff\n[S]\nK=2\n";
  temp.write("binary.ini", std::string(junk, sizeof junk - 1));
  EXPECT_EQ(plat::readIniString(temp.file("binary.ini"), "S", "K", "d"), "2");
}

TEST(IniList, PackedListsEndInTwoNuls) {
  std::vector<std::string> texts{"Port", "Name"};
  char buffer[16];
  ASSERT_EQ(plat::packIniList(texts, buffer, sizeof buffer), 10u);
  EXPECT_EQ(std::string(buffer, 11), std::string("Port\0Name\0\0", 11));
  ASSERT_EQ(plat::packIniList(texts, buffer, 8), 6u);  // "Port\0Na\0\0"
  EXPECT_EQ(std::string(buffer, 8), std::string("Port\0N\0\0", 8));
  // The first text fills all but the last byte: the next one has no room at all.
  ASSERT_EQ(plat::packIniList({"abcdef", "gh"}, buffer, 8), 7u);
  EXPECT_EQ(std::string(buffer, 8), std::string("abcdef\0\0", 8));
  ASSERT_EQ(plat::packIniList({}, buffer, sizeof buffer), 0u);
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(buffer[1], '\0');
  EXPECT_EQ(plat::packIniList(texts, buffer, 1), 0u);
  EXPECT_EQ(buffer[0], '\0');
}

TEST(IniWrite, CreatesFileSectionAndKey) {
  TempFolder temp;
  std::string file = temp.file("Shell.ini");
  ASSERT_TRUE(plat::writeIniString(file, "KVShell", "LastPilot", "Rossi"));
  EXPECT_EQ(temp.read("Shell.ini"), "[KVShell]\nLastPilot=Rossi\n");
  ASSERT_TRUE(plat::writeIniString(file, "kvshell", "Volume", "7"));
  ASSERT_TRUE(plat::writeIniString(file, "Other", "A", "1"));
  ASSERT_TRUE(plat::writeIniString(file, "KVSHELL", "LASTPILOT", "Bianchi"));
  ASSERT_TRUE(plat::writeIniInt(file, "Other", "B", -3));
  EXPECT_EQ(temp.read("Shell.ini"),
            "[KVShell]\nLASTPILOT=Bianchi\nVolume=7\n\n[Other]\nA=1\nB=-3\n");
  EXPECT_EQ(plat::readIniString(file, "kvshell", "lastpilot", ""), "Bianchi");
}

TEST(IniWrite, KeepsCommentsLineEndsAndOtherSections) {
  TempFolder temp;
  temp.write("g.ini",
             "; keep me\r\n[Controls]\r\nRudderIsThirdAxis=0\r\n\r\n[Video]\r\nMode=2\r\n");
  std::string file = temp.file("G.INI");
  ASSERT_TRUE(plat::writeIniString(file, "controls", "Invert", "1"));
  ASSERT_TRUE(plat::writeIniString(file, "Video", "Mode", "3"));
  EXPECT_EQ(
      temp.read("g.ini"),
      "; keep me\r\n[Controls]\r\nRudderIsThirdAxis=0\r\nInvert=1\r\n\r\n[Video]\r\nMode=3\r\n");
}

TEST(IniWrite, RefusesWhatCannotBeStored) {
  TempFolder temp;
  std::string file = temp.file("w.ini");
  EXPECT_FALSE(plat::writeIniString(file, "", "K", "v"));
  EXPECT_FALSE(plat::writeIniString(file, "S", "", "v"));
  EXPECT_FALSE(plat::writeIniString(file, "S]x", "K", "v"));
  EXPECT_FALSE(plat::writeIniString(file, "S", "K=1", "v"));
  EXPECT_FALSE(plat::writeIniString(file, "S", "K", "two\nlines"));
  EXPECT_FALSE(plat::writeIniString(file, "S", ";K", "v"));
  EXPECT_FALSE(plat::writeIniString(temp.file("no/such/folder/w.ini"), "S", "K", "v"));
  EXPECT_FALSE(plat::writeIniString(temp.path(), "S", "K", "v"));
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
