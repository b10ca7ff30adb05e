#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/MessageBox.h"
#include "platform/Video.h"
#include "platform/Window.h"
#include "services/texts/Texts.h"
#include "services/texts/TextsFormat.h"
#include "tests/support/TempFolder.h"

namespace {

using testsupport::ScopedCurrentFolder;
using testsupport::TempFolder;

std::string bytesOf(const TextTable& texts) {
  const std::vector<uint8_t> bytes = encodeTextTable(texts);
  return std::string(bytes.begin(), bytes.end());
}

std::string text(uint32_t number, int size = 1024) {
  std::vector<char> buffer(static_cast<size_t>(size) + 1, '#');
  const int copied = loadSimString(number, buffer.data(), size);
  const std::string result = buffer.data();
  EXPECT_EQ(copied, static_cast<int>(result.size()));
  return result;
}

class TextsInGameFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.write("data/simstring.dat", bytesOf({{12, "OK"}, {93, "Ulmara"}, {145, "No display."}}));
  }
  void TearDown() override {
    freeSimStrings();
    plat::setMessageBoxHandler({});
  }
  TempFolder folder;
  ScopedCurrentFolder inFolder{folder.path()};
};

TEST_F(TextsInGameFolder, LooksUpTextsByNumber) {
  EXPECT_FALSE(simStringsLoaded());
  EXPECT_EQ(text(93), "Ulmara");
  EXPECT_TRUE(simStringsLoaded());
  EXPECT_EQ(text(12), "OK");
  EXPECT_EQ(text(13), "");  // a number the table lacks
}

TEST_F(TextsInGameFolder, CutsTextsToTheBuffer) {
  EXPECT_EQ(text(93, 4), "Ulm");
  EXPECT_EQ(text(93, 1), "");
  char untouched = '#';
  EXPECT_EQ(loadSimString(93, &untouched, 0), 0);
  EXPECT_EQ(untouched, '#');
  EXPECT_EQ(loadSimString(93, nullptr, 10), 0);
}

TEST_F(TextsInGameFolder, FreeingTwiceIsHarmlessAndTheNextRequestReadsTheFileAgain) {
  EXPECT_EQ(text(12), "OK");
  folder.write("data/simstring.dat", bytesOf({{12, "Okay"}}));
  EXPECT_EQ(text(12), "OK");  // the table stays loaded until it is freed
  freeSimStrings();
  freeSimStrings();
  EXPECT_FALSE(simStringsLoaded());
  EXPECT_EQ(text(12), "Okay");
}

TEST(Texts, MissingOrDamagedTableGivesEmptyTextsAndIsTriedAgain) {
  TempFolder folder;
  ScopedCurrentFolder inFolder(folder.path());
  EXPECT_EQ(text(93), "");
  EXPECT_FALSE(simStringsLoaded());
  folder.write("data/simstring.dat", "USTR\x01\x00\x00\x00\xFF\xFF\xFF\xFF");
  EXPECT_EQ(text(93), "");
  EXPECT_FALSE(simStringsLoaded());
  folder.write("data/simstring.dat", bytesOf({{93, "Ulmara"}}));
  EXPECT_EQ(text(93), "Ulmara");
  freeSimStrings();
}

TEST_F(TextsInGameFolder, MessageBoxShowsBothTextsAndTheDefaultCaptionForZero) {
  std::vector<std::string> shown;
  plat::MessageBoxButtons buttons{};
  plat::setMessageBoxHandler(
      [&](std::string_view t, std::string_view c, plat::MessageBoxButtons b) {
        shown = {std::string(t), std::string(c)};
        buttons = b;
        return plat::MessageBoxAnswer::Yes;
      });
  EXPECT_EQ(simMessageBox(145, 0, SIM_MB_YESNO | SIM_MB_ICONWARNING), SIM_IDYES);
  EXPECT_EQ(shown, (std::vector<std::string>{"No display.", "Ulmara"}));
  EXPECT_EQ(buttons, plat::MessageBoxButtons::YesNo);

  plat::setMessageBoxHandler(
      [&](std::string_view t, std::string_view c, plat::MessageBoxButtons b) {
        shown = {std::string(t), std::string(c)};
        buttons = b;
        return plat::MessageBoxAnswer::Ok;
      });
  EXPECT_EQ(simMessageBox(145, 12, 0), SIM_IDOK);
  EXPECT_EQ(shown, (std::vector<std::string>{"No display.", "OK"}));
  EXPECT_EQ(buttons, plat::MessageBoxButtons::Ok);
}

TEST(Texts, PendingInFlightMessageTakesTheDefaultCaptionForZero) {
  uint32_t textNumber = 1, caption = 1;
  EXPECT_FALSE(getPendingSimMessage(&textNumber, &caption));
  EXPECT_EQ(textNumber, 0u);
  EXPECT_EQ(caption, 0u);
  EXPECT_EQ(sendSimMessageBox(97, 0), 0);
  EXPECT_TRUE(getPendingSimMessage(&textNumber, &caption));
  EXPECT_EQ(textNumber, 97u);
  EXPECT_EQ(caption, kDefaultCaptionText);
  sendSimMessageBox(132, 31);
  EXPECT_TRUE(getPendingSimMessage(&textNumber, &caption));
  EXPECT_EQ(textNumber, 132u);
  EXPECT_EQ(caption, 31u);
  clearPendingSimMessage();
  EXPECT_FALSE(getPendingSimMessage(&textNumber, &caption));
}

// The table the build puts into the game folder holds every number the
// program shows, and each formatted text takes the arguments its caller passes.
TEST(Texts, GameTableHoldsEveryTextThePlayerSees) {
  ScopedCurrentFolder inGame(testsupport::gameFolder());
  struct Expected {
    uint32_t first, last;
    const char* arguments;  // the conversions, in order
  };
  const Expected expected[] = {
      {1, 1, ""},
      {3, 4, ""},
      {10, 12, ""},
      {18, 18, ""},
      {22, 25, ""},
      {27, 29, ""},
      {31, 35, ""},
      {75, 84, ""},
      {92, 94, ""},
      {97, 98, ""},
      {99, 101, "s"},
      {102, 102, "ss"},
      {105, 105, "s"},
      {106, 106, "ss"},
      {107, 118, ""},
      {119, 120, "s"},
      {121, 130, ""},
      {131, 131, "s"},
      {132, 132, ""},
      {133, 133, "s"},
      {134, 135, ""},
      {136, 137, "dd"},
      {138, 138, ""},
      {145, 145, ""},
      {1024, 1024, ""},
      // the aircraft names whose numbers nothing else uses
      {0, 0, ""},
      {2, 2, ""},
      {5, 9, ""},
      {13, 17, ""},
      {19, 21, ""},
      {26, 26, ""},
      {30, 30, ""},
      {36, 46, ""},
  };
  for (const Expected& e : expected) {
    for (uint32_t number = e.first; number <= e.last; ++number) {
      const std::string t = text(number);
      EXPECT_FALSE(t.empty()) << "text " << number;
      std::string found;
      for (size_t at = t.find('%'); at != std::string::npos && at + 1 < t.size();
           at = t.find('%', at + 2)) {
        found += t[at + 1];
      }
      EXPECT_EQ(found, e.arguments) << "text " << number << ": " << t;
    }
  }
  EXPECT_EQ(text(kDefaultCaptionText), "Ulmara");
  freeSimStrings();
}

TEST_F(TextsInGameFolder, AWindowTakesATextAsItsTitle) {
  ASSERT_TRUE(plat::startVideo()) << plat::videoError();
  plat::registerWindowClass({"TextsTitle", plat::defaultWindowProc, 0});
  const plat::WindowHandle window = plat::createWindow("TextsTitle", "untitled", 0, 0, 0, 64, 48);
  ASSERT_TRUE(window);
  EXPECT_TRUE(setWindowSimString(window, 145));
  EXPECT_EQ(plat::windowText(window), "No display.");
  EXPECT_TRUE(setWindowSimString(window, 13));
  EXPECT_EQ(plat::windowText(window), "") << "a number the table lacks";
  plat::destroyWindow(window);
  EXPECT_FALSE(setWindowSimString(window, 93));
  plat::unregisterWindowClass("TextsTitle");
  plat::stopVideo();
}

}  // namespace
