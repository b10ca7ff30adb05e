#include "app/rooms/RoomMenuBase.h"

#include <gtest/gtest.h>

#include <cstring>

#include "Core/code/FileWStream.h"
#include "Core/code/ResourceStream.h"
#include "gfx/GFXBitmap.h"
#include "gfx/GFXMemSurface.h"
#include "gfx/GFXPalette.h"
#include "gfx/GFXSurface.h"
#include "platform/File.h"
#include "simview/gui/GUIDialog.h"
#include "simview/gui/GUIFactory.h"
#include "simview/gui/GUIManager.h"
#include "tests/support/FakeFrameDisplay.h"
#include "tests/support/TempFolder.h"

#include <memory>
#include <string>
#include <vector>

namespace {

std::unique_ptr<MenuPalette> paletteOf(uint8_t value) {
  auto p = std::make_unique<MenuPalette>();
  for (auto& colour : p->colours) colour = {value, static_cast<uint8_t>(value / 2), 7};
  return p;
}

class MenuRoom : public ::testing::Test {
 protected:
  void SetUp() override {
    display.surface = false;
    room.Enter();
  }

  // Frames until the fade stops stepping.
  void runFade() {
    for (int i = 0; i < 40; ++i) room.Frame();
  }

  testsupport::FakeFrameDisplay display;
  RMMenuRoomBase room;
};

TEST_F(MenuRoom, AFadeOutEndsOnBlackEvenForBrightColoursAndSparesTheEndEntries) {
  room.setBackgroundPalette(paletteOf(255));
  room.startFade(RMMenuRoomBase::kFadeOut, nullptr);
  EXPECT_EQ(room.fadeState(), RMMenuRoomBase::kFadingOut);
  runFade();
  EXPECT_EQ(room.fadeState(), RMMenuRoomBase::kFadedOut);
  ASSERT_NE(room.fadePalette(), nullptr);
  for (int i = 1; i <= 254; ++i) {
    ASSERT_EQ(room.fadePalette()->colours[i], (std::array<uint8_t, 3>{0, 0, 0})) << i;
  }
  EXPECT_EQ(display.applied.colours[100], (std::array<uint8_t, 3>{0, 0, 0}));
  // Entries 0 and 255 are never touched by the steps.
  EXPECT_EQ(room.fadePalette()->colours[0][0], 255);
  EXPECT_EQ(room.fadePalette()->colours[255][0], 255);
}

TEST_F(MenuRoom, AFadeInEndsOnItsTargetAndOnlyStartsOnceFadedOut) {
  room.setBackgroundPalette(paletteOf(200));
  room.startFade(RMMenuRoomBase::kFadeIn, paletteOf(90));
  EXPECT_EQ(room.fadeState(), RMMenuRoomBase::kNoFade);  // not faded out: ignored

  room.startFade(RMMenuRoomBase::kFadeOut, nullptr);
  room.startFade(RMMenuRoomBase::kFadeOut, nullptr);  // already fading: ignored
  EXPECT_EQ(room.fadeCounter(), 0u);
  room.Frame();
  EXPECT_EQ(room.fadeCounter(), 2u);
  runFade();
  room.startFade(RMMenuRoomBase::kFadeIn, paletteOf(90));
  EXPECT_EQ(room.fadeState(), RMMenuRoomBase::kFadingIn);
  room.Frame();  // counter 0: all black
  EXPECT_EQ(display.applied.colours[10][0], 0);
  room.Frame();  // counter 2: raised by 2
  EXPECT_EQ(display.applied.colours[10][0], 2);
  runFade();
  EXPECT_EQ(room.fadeState(), RMMenuRoomBase::kNoFade);
  ASSERT_NE(room.backgroundPalette(), nullptr);
  EXPECT_EQ(room.backgroundPalette()->colours[10][0], 90);  // the target became the background
  EXPECT_EQ(display.applied.colours[10], (std::array<uint8_t, 3>{90, 45, 7}));
}

TEST_F(MenuRoom, TheFirstFrameInstallsTheBackgroundPaletteOnABlackScreen) {
  display.log.clear();
  room.setBackgroundPalette(paletteOf(1));
  room.Frame();  // no display surface: nothing is drawn
  EXPECT_EQ(display.log, (std::vector<std::string>{"pending palette"}));
  EXPECT_TRUE(RMMenuRoomBase::firstFrameDone());

  room.Enter();
  room.setBackgroundPalette(paletteOf(1));
  display.surface = true;
  display.log.clear();
  room.Frame();
  room.Frame();
  EXPECT_EQ(display.log,
            (std::vector<std::string>{"pending palette", "lock", "clear 0", "unlock", "finish",
                                      "lock", "unlock", "finish", "lock", "unlock", "finish"}));
  room.Exit();
  EXPECT_EQ(room.backgroundPalette(), nullptr);
}

}  // namespace

namespace {

TEST(MenuRoomCanvas, BuiltFromResourcesDrawnEachFrameAndDeletedOnExit) {
  testsupport::TempFolder folder;
  {
    std::unique_ptr<GFXBitmap> background(GFXBitmap::create(64, 48, 8));
    for (int y = 0; y < 48; ++y) std::memset(background->row(y), 40, 64);
    FileWStream out(folder.file("canvas.bmp").c_str(), false);
    ASSERT_TRUE(background->write(&out, GFXBitmap::kWriteWindows));
  }
  GFXPaletteEntry entries[256] = {};
  entries[40] = {10, 20, 30, 0};
  std::unique_ptr<GFXPalette> palette(GFXPalette::createFromEntries(entries));
  ASSERT_TRUE(palette->writeFile(folder.file("canvas.ppl").c_str(), 0));
  ASSERT_TRUE(
      plat::copyFile(testsupport::gameFolder() + "/data/console.pft", folder.file("console.pft")));
  ResourceStream::addSearchPath(folder.path().c_str());

  registerExtendedGUITypes();  // as the start room does
  RMMenuRoomBase room;
  room.Enter();
  EXPECT_FALSE(room.buildCanvas("canvas.bmp", "missing.ppl", "console.pft", 3000, 5));
  EXPECT_EQ(room.canvas(), nullptr);
  ASSERT_TRUE(room.buildCanvas("canvas.bmp", "canvas.ppl", "console.pft", 3000, 5));
  ASSERT_NE(room.canvasDialog(), nullptr);
  EXPECT_EQ(room.canvasDialog()->getSize(), Point2I(64, 48));
  EXPECT_EQ(room.canvasParameter(), 5u);
  ASSERT_NE(room.backgroundPalette(), nullptr);
  EXPECT_EQ(room.backgroundPalette()->colours[40], (std::array<uint8_t, 3>{10, 20, 30}));
  ASSERT_NE(room.addButton(1, RectI(10, 10, 30, 20), nullptr), nullptr);
  EXPECT_NE(room.addList(2, RectI(0, 30, 10, 40), {"one", "two"}), nullptr);
  EXPECT_NE(room.addSlider(3, RectI(40, 30, 60, 40)), nullptr);

  std::unique_ptr<GFXSurface> surface(GFXMemSurface::create(64, 48, 8));
  testsupport::FakeFrameDisplay display;
  display.graphics = surface.get();
  room.Frame();
  surface->lock();
  EXPECT_EQ(surface->pixels[5 * surface->stride + 5], 40);   // the background
  EXPECT_EQ(surface->pixels[15 * surface->stride + 20], 7);  // the button's face
  EXPECT_EQ(surface->pixels[10 * surface->stride + 10], 0);  // its outline
  surface->unlock();
  room.Exit();
  EXPECT_EQ(room.canvas(), nullptr);
  EXPECT_EQ(room.canvasDialog(), nullptr);
}

}  // namespace
