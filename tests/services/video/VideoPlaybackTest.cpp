// The intro videos' playback loop on the offscreen driver: where the video
// goes, playing to the end with its sound, and the key, click and quit that
// end it.

#include <gtest/gtest.h>

#include <thread>

#include "platform/Clock.h"
#include "platform/MessageQueue.h"
#include "platform/Video.h"
#include "services/video/VideoPlayback.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TinyAvi.h"

namespace {

using plat::WindowRect;

struct PlaceCase {
  const char* name;
  WindowRect client;
  int w, h;
  uint32_t flags;
  WindowRect expected;
};

class VideoPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(VideoPlace, DestinationFromTheFlags) {
  const PlaceCase& c = GetParam();
  WindowRect r = videoDestination(c.client, c.w, c.h, c.flags);
  EXPECT_EQ(r.x, c.expected.x);
  EXPECT_EQ(r.y, c.expected.y);
  EXPECT_EQ(r.width, c.expected.width);
  EXPECT_EQ(r.height, c.expected.height);
}

INSTANTIATE_TEST_SUITE_P(
    Video, VideoPlace,
    ::testing::Values(
        PlaceCase{"DoubleSizeCentred", {0, 0, 800, 600}, 320, 240, 8, {80, 60, 640, 480}},
        PlaceCase{"NaturalSizeCentred", {0, 0, 800, 600}, 320, 240, 0, {240, 180, 320, 240}},
        PlaceCase{"Stretched", {0, 0, 800, 600}, 320, 240, 2, {0, 0, 800, 600}},
        PlaceCase{"StretchedKeepingTheShape", {0, 0, 800, 600}, 320, 120, 6, {0, 150, 800, 300}},
        PlaceCase{"FullScreenLetterboxed", {0, 0, 800, 600}, 400, 100, 1, {0, 200, 800, 200}},
        PlaceCase{"FullScreenPillarboxed", {0, 0, 800, 600}, 100, 100, 1, {100, 0, 600, 600}},
        PlaceCase{"NoWidthFillsTheWindow", {0, 0, 800, 600}, 0, 240, 6, {0, 0, 800, 600}}),
    [](const auto& info) { return std::string(info.param.name); });

intptr_t plainProc(plat::WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
  return plat::defaultWindowProc(w, m, wp, lp);
}

class VideoPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plat::startVideo()) << plat::videoError();
    ASSERT_TRUE(plat::registerWindowClass({"VideoPlayWindow", plainProc, 0}));
    window = plat::createWindow("VideoPlayWindow", "intro", plat::ws::Visible | plat::ws::Popup, 0,
                                0, 160, 120);
    ASSERT_TRUE(window);
    plat::discardMessages();
    ASSERT_TRUE(testsupport::writeTinyAvi(folder.file("short.avi"), 16, 12, 4, 20));   // 0.2 s
    ASSERT_TRUE(testsupport::writeTinyAvi(folder.file("long.avi"), 16, 12, 100, 10));  // 10 s
  }
  void TearDown() override {
    plat::destroyWindow(window);
    plat::unregisterWindowClass("VideoPlayWindow");
    plat::discardMessages();
    plat::stopVideo();
  }

  testsupport::TempFolder folder;
  plat::WindowHandle window;
};

TEST_F(VideoPlay, ATinyVideoPlaysToItsEnd) {
  EXPECT_TRUE(isVideoPlayable(folder.file("short.avi")));
  VideoPlayback result;
  EXPECT_TRUE(playVideo(window, folder.file("short.avi"), VideoFlag::DoubleSize, &result));
  EXPECT_EQ(result.framesShown, 4);
  EXPECT_FALSE(result.stoppedByUser);
  EXPECT_TRUE(playVideo(window, folder.file("short.avi"), VideoFlag::Wait, &result));
  EXPECT_EQ(result.framesShown, 4);
}

TEST_F(VideoPlay, TheSoundTrackPlaysBesideThePictures) {
  testsupport::TinyAviSound track{8000, 1, 16, std::string(2 * 1600, '\x20')};
  ASSERT_TRUE(testsupport::writeTinyAvi(folder.file("talk.avi"), 16, 12, 4, 20, &track));
  VideoPlayback result;
  EXPECT_TRUE(playVideo(window, folder.file("talk.avi"), 0, &result));
  EXPECT_TRUE(result.soundPlayed);
  EXPECT_EQ(result.framesShown, 4);
  EXPECT_TRUE(playVideo(window, folder.file("short.avi"), 0, &result));
  EXPECT_FALSE(result.soundPlayed);  // a silent video
  EXPECT_EQ(result.framesShown, 4);
}

TEST_F(VideoPlay, MissingFileOrWindowPlaysNothing) {
  EXPECT_FALSE(isVideoPlayable(folder.file("qorvel.avi")));
  EXPECT_FALSE(playVideo(window, folder.file("qorvel.avi"), 0));
  folder.write("broken.avi", "RIFF\x10\0\0\0AVI junk");
  EXPECT_FALSE(isVideoPlayable(folder.file("broken.avi")));
  EXPECT_FALSE(playVideo(plat::kNoWindow, folder.file("short.avi"), 0));
}

struct SkipCase {
  const char* name;
  uint32_t message;
  uintptr_t wParam;
};

class VideoSkip : public VideoPlay, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(VideoSkip, EndsTheVideoAtOnce) {
  // Messages from before the video are thrown away, so this one comes later.
  std::thread user([this] {
    plat::sleepMs(150);
    plat::postMessage(window, GetParam().message, GetParam().wParam, 0);
  });
  uint32_t start = plat::tickMs();
  VideoPlayback result;
  EXPECT_TRUE(playVideo(window, folder.file("long.avi"), VideoFlag::Repeat, &result));
  user.join();
  EXPECT_TRUE(result.stoppedByUser);
  EXPECT_LT(plat::tickDiff(plat::tickMs(), start), 5000);
  EXPECT_LT(result.framesShown, 50);
  plat::Message m;
  while (plat::peekMessage(m))
    EXPECT_NE(m.message, GetParam().message) << "the ending message was handed on";
}

INSTANTIATE_TEST_SUITE_P(Video, VideoSkip,
                         ::testing::Values(SkipCase{"Character", plat::msg::Char, 'x'},
                                           SkipCase{"LeftClick", plat::msg::LButtonDown, 0},
                                           SkipCase{"Close", plat::msg::Close, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VideoPlay, KeysAndClicksFromBeforeTheVideoDoNotSkipIt) {
  plat::postMessage(window, plat::msg::Char, 'x', 0);
  plat::postMessage(window, plat::msg::LButtonDown, 0, 0);
  VideoPlayback result;
  EXPECT_TRUE(playVideo(window, folder.file("short.avi"), 0, &result));
  EXPECT_EQ(result.framesShown, 4);
}

TEST_F(VideoPlay, AQuitEndsTheVideoAndIsLeftForTheMainLoop) {
  plat::postQuitMessage(3);
  VideoPlayback result;
  EXPECT_TRUE(playVideo(window, folder.file("long.avi"), 0, &result));
  EXPECT_TRUE(result.stoppedByUser);
  EXPECT_EQ(result.framesShown, 0);
  plat::Message m;
  EXPECT_FALSE(plat::getMessage(m));
  EXPECT_EQ(m.message, plat::msg::Quit);
  EXPECT_EQ(m.wParam, 3u);
}

}  // namespace
