// Decoding a tiny AVI of our own with FFmpeg, and drawing it into a window
// on the offscreen video driver.

#include <gtest/gtest.h>

#include <vector>

#include "platform/Video.h"
#include "platform/VideoPlayer.h"
#include "platform/Window.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TinyAvi.h"

namespace {

using namespace plat;

TEST(VideoPlayer, DecodesEveryFrameWithItsTimeAndColour) {
  testsupport::TempFolder folder;
  ASSERT_TRUE(testsupport::writeTinyAvi(folder.file("tiny.avi"), 8, 6, 5, 10));
  VideoInfo info;
  ASSERT_TRUE(probeVideo(folder.file("tiny.avi"), &info));
  EXPECT_EQ(info.width, 8);
  EXPECT_EQ(info.height, 6);
  EXPECT_NEAR(info.framesPerSecond, 10.0, 0.01);

  VideoDecoder decoder;
  ASSERT_TRUE(decoder.open(folder.file("tiny.avi")));
  std::vector<uint32_t> pixels;
  uint32_t time = 0;
  for (int f = 0; f < 5; ++f) {
    ASSERT_TRUE(decoder.nextFrame(pixels, &time)) << "frame " << f;
    ASSERT_EQ(pixels.size(), 48u);
    EXPECT_EQ(time, static_cast<uint32_t>(f * 100));
    EXPECT_EQ(pixels[0] & 0xFFFFFF, testsupport::tinyAviColourOf(f)) << "frame " << f;
    EXPECT_EQ(pixels[47] & 0xFFFFFF, testsupport::tinyAviColourOf(f)) << "frame " << f;
  }
  EXPECT_FALSE(decoder.nextFrame(pixels, &time));
  ASSERT_TRUE(decoder.rewind());
  ASSERT_TRUE(decoder.nextFrame(pixels, &time));
  EXPECT_EQ(pixels[0] & 0xFFFFFF, testsupport::tinyAviColourOf(0));
}

TEST(VideoPlayer, MissingAndBrokenFilesAreNotPlayable) {
  testsupport::TempFolder folder;
  EXPECT_FALSE(probeVideo(folder.file("missing.avi")));
  folder.write("noise.avi", std::string(4000, '\x5A'));
  EXPECT_FALSE(probeVideo(folder.file("noise.avi")));
  std::string cut = testsupport::tinyAviBytes(8, 6, 5, 10).substr(0, 100);
  folder.write("cut.avi", cut);
  EXPECT_FALSE(probeVideo(folder.file("cut.avi")));
  VideoDecoder decoder;
  EXPECT_FALSE(decoder.open(folder.file("noise.avi")));
  std::vector<uint32_t> pixels;
  EXPECT_FALSE(decoder.nextFrame(pixels, nullptr));
}

intptr_t plainProc(WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
  return defaultWindowProc(w, m, wp, lp);
}

TEST(VideoPlayer, FramesAreDrawnIntoAWindowAndNotWithoutOne) {
  ASSERT_TRUE(startVideo()) << videoError();
  ASSERT_TRUE(registerWindowClass({"VideoTestWindow", plainProc, 0}));
  WindowHandle window =
      createWindow("VideoTestWindow", "video", ws::Visible | ws::Popup, 0, 0, 64, 48);
  ASSERT_TRUE(window);
  std::vector<uint32_t> pixels(8 * 6, 0x00FF00);
  EXPECT_TRUE(clearWindowBlack(window));
  EXPECT_TRUE(presentVideoFrame(window, pixels.data(), 8, 6, {0, 0, 16, 12}));
  EXPECT_TRUE(presentVideoFrame(window, pixels.data(), 8, 6, {28, 21, 8, 6}));
  EXPECT_FALSE(presentVideoFrame(kNoWindow, pixels.data(), 8, 6, {0, 0, 8, 6}));
  destroyWindow(window);
  unregisterWindowClass("VideoTestWindow");
  stopVideo();
}

}  // namespace
