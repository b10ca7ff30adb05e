// Interfaces draw with their animation file by default: the buttons' frames
// come from its sequences, a frame is drawn into the button's buffer, the
// animation goes with the interface, and a missing file leaves no art.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/TempFolder.h"
#include "toolbox/draw/TBBuffer.h"
#include "toolbox/hotspots/TBHotspot.h"
#include "toolbox/iface/TBIButton.h"
#include "toolbox/iface/TBInterface.h"
#include "toolbox/palette/TBPalette.h"
#include "toolbox/resources/TBResource.h"

namespace {

int run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

uint16_t pixelAt(const TBBuffer& b, int x, int y) {
  const uint8_t* p = b.pixels() + y * b.stride() + x * 2;
  return uint16_t(p[0] | p[1] << 8);
}

class InterfaceArtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TBHotspot::ResetAll();
    // Sequence 7 holds frame 0; sequence 1 frames 1 to 3, each a filled
    // rectangle of its own colour.
    folder.write("art.src",
                 "size 64 48\n"
                 "sequence 7\nframe 0 0 8 8\nrect 0 0 8 8 1 1\n"
                 "sequence 1\n"
                 "frame 0 0 20 10\nrect 0 0 20 10 2 2\n"
                 "frame 2 3 20 10\nrect 0 0 20 10 3 3\n"
                 "frame 0 0 20 10\nrect 0 0 20 10 4 4\n");
    ASSERT_EQ(run(std::string(TBANIM_PROGRAM) + " " + folder.file("art.src") + " " +
                  folder.file("art.anm")),
              0);
    const TBPaletteEntry colours[] = {
        {0, 0, 0, 0}, {8, 8, 8, 0}, {248, 0, 0, 0}, {0, 248, 0, 0}, {0, 0, 248, 0}};
    for (int i = 0; i < 5; ++i) TBGlobalPalette.entries[i] = colours[i];
  }
  void TearDown() override { TBHotspot::ResetAll(); }

  std::string makeInterface(const std::string& animation) {
    folder.write("screen.txt", "animation " + animation + "\nbutton push 3 10 12 20 10 seq=1\n");
    EXPECT_EQ(run(std::string(TBIFACE_PROGRAM) + " " + folder.file("screen.txt") + " " +
                  folder.file("screen.tbi")),
              0);
    return folder.file("screen.tbi");
  }
  testsupport::TempFolder folder;
};

TEST_F(InterfaceArtTest, ButtonsTakeTheirFramesFromTheAnimationAndDrawThem) {
  const std::string animation = folder.file("art.anm");
  TBInterface iface;
  TBBuffer buffer(64, 48, 16, true);
  buffer.Clear(kTBRGBColour);
  iface.SetBuffer(&buffer);
  ASSERT_EQ(iface.Load(makeInterface(animation).c_str(), 0), 100u);
  ASSERT_NE(iface.art(), nullptr);
  TBIButton* b = TBIButton::Find(3);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->firstFrame, 1);
  EXPECT_EQ(b->frameCount, 3);

  TBIButton::SetFrame(3, 2);
  TBRect rect{};
  ASSERT_TRUE(TBIButton::GetRect(3, &rect));
  EXPECT_EQ(rect.x, 10 + 2);
  EXPECT_EQ(rect.y, 12 + 3);
  b->Draw();
  EXPECT_EQ(pixelAt(buffer, 15, 17), 0x03E0) << "frame 2 is green";
  EXPECT_EQ(pixelAt(buffer, 5, 5), 0) << "nothing drawn outside the button";

  EXPECT_NE(TBResource::Find(animation.c_str()), nullptr);
  iface.Unload();
  EXPECT_EQ(TBResource::Find(animation.c_str()), nullptr) << "the animation goes with it";
}

TEST_F(InterfaceArtTest, AMissingAnimationLeavesTheInterfaceWithoutArt) {
  TBInterface iface;
  ASSERT_EQ(iface.Load(makeInterface(folder.file("none.anm")).c_str(), 0), 100u);
  EXPECT_EQ(iface.art(), nullptr);
  TBIButton* b = TBIButton::Find(3);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->frameCount, 0);
}

}  // namespace
