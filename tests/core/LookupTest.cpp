/*
 * Checks how a resource name is turned into data: from folders on disk, from volumes opened in
 * numbered slots, or from a CD folder named in the settings. Each test builds its own game folder
 * and settings through one fixture, because the lookup keeps its slots, search paths and roots in
 * static state that would otherwise leak from test to test. Names are written in varying case on
 * purpose, since the lookup must ignore it.
 */
#include "Core/code/ResourceStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Core/code/Checksum.h"
#include "platform/MessageBox.h"
#include "platform/Path.h"
#include "platform/Settings.h"
#include "tests/core/ResourceFixtures.h"
#include "tests/support/TempFolder.h"

namespace {

using resourcefixtures::compressible;
using resourcefixtures::makeVolume;

// Must match the key that the lookup reads, or the "cd folder" and "language" values written here
// would have no effect.
constexpr const char* kKey = "Software\\Qorvel\\Grivon 3D Multiplayer";

// A game folder of its own, settings of its own and a fresh lookup state.
struct Lookup {
  // The settings file is switched before the reset, so whatever the lookup reads from then on
  // comes from this test's file.
  Lookup() : here(game.path()) {
    plat::setSettingsFile(settings.file("settings.ini"));
    ResourceStream::resetLookup();
  }
  ~Lookup() {
    ResourceStream::resetLookup();
    plat::setSettingsFile("");
    // The handlers capture locals of a test by reference, so none may stay installed after it.
    plat::setMessageBoxHandler(nullptr);
  }
  // The order of the members matters: here is built from game's path, and because destruction runs
  // backwards it is gone before the folder is.
  testsupport::TempFolder game;
  testsupport::TempFolder settings;
  testsupport::ScopedCurrentFolder here;
};

// Expects a freshly opened stream, as it reads getSize() bytes from the current position. An empty
// stream gives an empty string without a read, and a failed read gives a marker that no test
// content equals.
std::string readAll(ResourceStream& stream) {
  std::string text(stream.getSize(), '\0');
  if (!text.empty() && !stream.read(uint32_t(text.size()), text.data())) return "<short>";
  return text;
}

std::string openAndRead(const char* name) {
  ResourceStream stream;
  if (!stream.open(name)) return "<none>";
  return readAll(stream);
}

}  // namespace

// Puts the same name in five places with different contents, then removes the current winner step
// by step, so each open reveals the next place in the order.
TEST(Lookup, FoldersThenSlotsThenSecondListThenCD) {
  Lookup l;
  testsupport::TempFolder cd;
  cd.write("grivon.ico", "marker");
  cd.write("Data/Order.dat", "cd");
  plat::writeSetting(kKey, "cd folder", cd.path());
  l.game.write("Data/Simpatch/order.DAT", "first list");
  l.game.write("Data/order.dat", "second list");
  ASSERT_TRUE(makeVolume(l.game, "Data/zero.vol", {{"ORDER.dat", "slot 0"}}));
  ASSERT_TRUE(makeVolume(l.game, "Data/three.vol", {{"order.dat", "slot 3"}}));
  // Slot 3 is filled before slot 0, which shows that the slot number decides the order and not the
  // time of opening.
  ASSERT_TRUE(ResourceStream::openVolume(3, "data\\three.vol"));
  ASSERT_TRUE(ResourceStream::openVolume(0, "Data\\Zero.vol"));

  EXPECT_EQ(openAndRead("order.dat"), "first list");
  plat::removeFile("Data/Simpatch/order.dat");
  EXPECT_EQ(openAndRead("Order.Dat"), "slot 0");
  EXPECT_TRUE(ResourceStream::closeVolume(0));
  EXPECT_EQ(openAndRead("order.dat"), "slot 3");
  EXPECT_TRUE(ResourceStream::closeVolume(3));
  EXPECT_EQ(openAndRead("order.dat"), "second list");
  plat::removeFile("Data/order.dat");
  EXPECT_EQ(openAndRead("order.dat"), "cd");
  plat::removeFile(cd.file("Data/Order.dat"));
  ResourceStream stream;
  EXPECT_FALSE(stream.open("order.dat"));
  EXPECT_NE(stream.getStatus(), StreamIO::Ready);
  EXPECT_FALSE(stream.read(1, nullptr));
}

TEST(Lookup, AFolderNamedLikeTheFileIsSkipped) {
  Lookup l;
  ASSERT_TRUE(plat::makeFolder("Data/Multi/same.dat"));
  l.game.write("Data/same.dat", "the file");
  EXPECT_EQ(openAndRead("same.dat"), "the file");
  char path[300];
  ASSERT_TRUE(
      ResourceStream::findInList("same.dat", ResourceStream::SecondList, path, sizeof path));
  EXPECT_EQ(std::string(path), plat::currentFolder() + "\\Data\\same.dat");
  // A path that does not fit makes the call fail instead of returning a shortened one.
  char tiny[10];
  EXPECT_FALSE(
      ResourceStream::findInList("same.dat", ResourceStream::SecondList, tiny, sizeof tiny));
  EXPECT_FALSE(
      ResourceStream::findInList("same.dat", ResourceStream::FirstList, path, sizeof path));
}

TEST(Lookup, SlotsOpenOnceAndCloseQuietly) {
  Lookup l;
  ASSERT_TRUE(makeVolume(l.game, "a.vol", {{"a.dat", "A"}}));
  ASSERT_TRUE(makeVolume(l.game, "b.vol", {{"b.dat", "B"}}));
  EXPECT_TRUE(ResourceStream::closeVolume(2));  // closed already
  EXPECT_FALSE(ResourceStream::openVolume(2, "missing.vol"));
  // The volume exists, so it is the slot number that is refused.
  EXPECT_FALSE(ResourceStream::openVolume(7, "a.vol"));
  EXPECT_TRUE(ResourceStream::openVolume(2, "a.vol"));
  EXPECT_TRUE(ResourceStream::openVolume(2, "b.vol"));  // open: the new name is not opened
  EXPECT_EQ(openAndRead("b.dat"), "<none>");
  // Slot 2 is taken, and the lowest free slot is chosen. A volume that cannot be opened gives
  // kSlotCount, which is no valid slot.
  EXPECT_EQ(ResourceStream::openVolumeInFreeSlot("b.vol"), 0);
  EXPECT_EQ(openAndRead("b.dat"), "B");
  EXPECT_EQ(ResourceStream::openVolumeInFreeSlot("missing.vol"), ResourceStream::kSlotCount);
  ResourceStream::shutdown();
  EXPECT_EQ(openAndRead("a.dat"), "<none>");
}

TEST(Lookup, LanguageFromTheSettings) {
  struct Case {
    const char* value;
    // 1031 is 1024 + 7 and gives 7, so only the low part of the number is kept. Text without a
    // number and a missing setting both give 0.
    uint16_t language;
  } cases[] = {{"7", 7}, {"1031", 7}, {"abc", 0}, {" 12", 12}, {nullptr, 0}};
  for (const Case& c : cases) {
    // A new fixture for each case starts with empty settings, so the missing value is not shadowed
    // by the case before it.
    Lookup l;
    if (c.value != nullptr) plat::writeSetting(kKey, "language", c.value);
    EXPECT_EQ(ResourceStream::getLanguage(), c.language) << (c.value ? c.value : "missing");
  }
}

TEST(Lookup, RootsWithoutACD) {
  Lookup l;
  EXPECT_STREQ(ResourceStream::getHDPath(), ".\\");
  EXPECT_STREQ(ResourceStream::getCDPath(), ".\\");
  l.game.write("Data/Multi/x.dat", "x");
  bool asked = false;
  plat::setMessageBoxHandler([&](std::string_view, std::string_view, plat::MessageBoxButtons) {
    asked = true;
    return plat::MessageBoxAnswer::Cancel;
  });
  EXPECT_EQ(openAndRead("missing.dat"), "<none>");
  EXPECT_FALSE(asked);  // no CD: never a box
}

TEST(Lookup, AMissingDiscIsAskedFor) {
  Lookup l;
  testsupport::TempFolder cd;
  cd.write("grivon.ico", "marker");
  cd.write("Data/Multi/disc.dat", "from the disc");
  plat::writeSetting(kKey, "cd folder", cd.path());
  // Asking for the path while the marker file is present makes the lookup settle on this CD
  // folder; only then does removing the marker look like a disc taken out.
  EXPECT_EQ(std::string(ResourceStream::getCDPath()), cd.path() + "\\");
  plat::removeFile(cd.file("grivon.ico"));  // the disc is taken out

  int asked = 0;
  plat::setMessageBoxHandler(
      [&](std::string_view, std::string_view, plat::MessageBoxButtons buttons) {
        EXPECT_EQ(buttons, plat::MessageBoxButtons::RetryCancel);
        // After the first Retry the marker is still missing, so the box comes up again; the second
        // answer finds it and the open goes on.
        if (++asked == 2) cd.write("grivon.ico", "marker");  // put back before the second Retry
        return plat::MessageBoxAnswer::Retry;
      });
  EXPECT_EQ(openAndRead("disc.dat"), "from the disc");
  EXPECT_EQ(asked, 2);

  plat::removeFile(cd.file("grivon.ico"));
  plat::setMessageBoxHandler([&](std::string_view, std::string_view, plat::MessageBoxButtons) {
    return plat::MessageBoxAnswer::Cancel;
  });
  ResourceStream stream;
  EXPECT_FALSE(stream.open("disc.dat"));  // giving up fails the open
}

TEST(Lookup, MemberReadsStopAtTheMemberEnd) {
  Lookup l;
  ASSERT_TRUE(makeVolume(l.game, "m.vol",
                         {{"packed.dat", compressible(700, 'p'), "lzh"},
                          {"after.dat", compressible(700, 'q'), "lzh"}}));
  ASSERT_TRUE(ResourceStream::openVolume(1, "m.vol"));
  ResourceStream stream("packed.dat");
  ASSERT_EQ(stream.getStatus(), StreamIO::Ready);
  EXPECT_TRUE(stream.isMember());
  EXPECT_EQ(stream.getSize(), 700u);
  std::string text(800, '\0');
  // Asking for 800 bytes fails, yet the 700 that exist are delivered and counted. The second
  // member follows in the volume, so a read that ran on could return its bytes.
  EXPECT_FALSE(stream.read(800, text.data()));
  EXPECT_EQ(stream.getLastCount(), 700u);
  EXPECT_EQ(stream.getStatus(), StreamIO::EndOfStream);
  EXPECT_EQ(text.substr(0, 700), compressible(700, 'p'));
  EXPECT_FALSE(stream.write(1, "x"));
  // Going back works even after the end was reached, and the next read returns the byte at offset
  // 10 of the unpacked data.
  ASSERT_TRUE(stream.setPosition(10));
  char c = 0;
  ASSERT_TRUE(stream.read(1, &c));
  EXPECT_EQ(c, compressible(700, 'p')[10]);
}

TEST(Lookup, ChecksumsAgreeLooseAndInVolumes) {
  Lookup l;
  const std::string text = compressible(1234, 's');
  l.game.write("Data/loose.dat", text);
  ASSERT_TRUE(makeVolume(l.game, "c.vol", {{"stored.dat", text}, {"packed.dat", text, "lzh"}}));
  ASSERT_TRUE(ResourceStream::openVolume(0, "c.vol"));
  ResourceStream stream;
  // The checksum covers the unpacked content, so loose, stored and packed copies must agree.
  const uint32_t expected = computeChecksum(text.data(), uint32_t(text.size()));
  EXPECT_EQ(stream.checksumFile("loose.dat"), expected);
  EXPECT_EQ(stream.checksumFile("STORED.dat"), expected);
  EXPECT_EQ(stream.checksumFile("packed.dat"), expected);
  // Here 0 means that no file was found; computeChecksum gives 1 even for empty data, so the two
  // cases stay apart.
  EXPECT_EQ(stream.checksumFile("nowhere.dat"), 0u);
}

TEST(Lookup, SearchPathsAndOverlongNames) {
  Lookup l;
  l.game.write("Patch/p.dat", "patched");
  l.game.write("Data/p.dat", "plain");
  ResourceStream::addSearchPath("Patch");
  ResourceStream::addSearchPath("PATCH");  // once only
  EXPECT_EQ(openAndRead("p.dat"), "patched");
  // One removal is enough although the path was added twice, which proves that the second add,
  // differing only in case, was ignored.
  ResourceStream::removeSearchPath("patch");
  EXPECT_EQ(openAndRead("p.dat"), "plain");
  const std::string longName(300, 'n');
  ResourceStream stream;
  EXPECT_FALSE(stream.open(longName.c_str()));
  EXPECT_EQ(stream.checksumFile(longName.c_str()), 0u);
}
