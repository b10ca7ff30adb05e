// Mouse and key messages recorded and latched once a frame, and the cursor
// requested by priority and applied once a frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/WindowMessages.h"
#include "toolbox/draw/TBWinBuffer.h"
#include "toolbox/input/TBCursor.h"
#include "toolbox/input/TBInput.h"

namespace {

using namespace plat;

intptr_t at(int x, int y) { return (x & 0xFFFF) | ((y & 0xFFFF) << 16); }

struct Step {
  std::vector<uint32_t> messages;  // fed before the poll
  uint32_t left;                   // the left button's frame state after it
};

struct LatchCase {
  const char* name;
  std::vector<Step> frames;
};

class InputLatchTest : public ::testing::TestWithParam<LatchCase> {
 protected:
  void SetUp() override { TBInput::Reset(); }
};

TEST_P(InputLatchTest, LeftButtonStatePerFrame) {
  int frame = 0;
  for (const Step& step : GetParam().frames) {
    for (uint32_t m : step.messages) TBInput::HandleMessage(kNoWindow, m, 0, at(1, 1));
    TBInput::Poll();
    EXPECT_EQ(TBInput::Frame().buttons[kTBLeft], step.left) << "frame " << frame;
    EXPECT_EQ(TBInput::Frame().anyInput, step.left != 0) << "frame " << frame;
    ++frame;
  }
}

const uint32_t kDown = msg::LButtonDown, kUp = msg::LButtonUp, kDouble = msg::LButtonDblClk;

INSTANTIATE_TEST_SUITE_P(
    Sequences, InputLatchTest,
    ::testing::Values(LatchCase{"PressAndReleaseBetweenPolls", {{{kDown, kUp}, 0x2}, {{}, 0}}},
                      LatchCase{"Held", {{{kDown}, 0x3}, {{}, 0x9}, {{}, 0x9}, {{kUp}, 0}}},
                      LatchCase{"DoubleClick", {{{kDown, kUp}, 0x2}, {{}, 0}, {{kDouble}, 0x5}}},
                      LatchCase{"ReleasedAfterAFrame", {{{kDown}, 0x3}, {{kUp}, 0}, {{}, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputKeys, ACharacterWithoutAKeyDownGivesKeyCodeZeroAndBothLastOneFrame) {
  TBInput::Reset();
  TBInput::HandleMessage(kNoWindow, msg::Char, 'q', 0);
  TBInput::Poll();
  EXPECT_EQ(TBInput::Frame().character, uint32_t('q'));
  EXPECT_EQ(TBInput::Frame().key, 0u);
  EXPECT_TRUE(TBInput::Frame().anyInput);

  TBInput::HandleMessage(kNoWindow, msg::KeyDown, 0x41, keydata::WasDown);
  TBInput::HandleMessage(kNoWindow, msg::Char, 'a', keydata::WasDown);
  TBInput::Poll();
  EXPECT_EQ(TBInput::Frame().key, 0x41u);
  EXPECT_EQ(TBInput::Frame().character, uint32_t('a'));
  EXPECT_TRUE(TBInput::Frame().modifiers & kTBModRepeat);

  TBInput::Poll();
  EXPECT_EQ(TBInput::Frame().key, 0u);
  EXPECT_EQ(TBInput::Frame().character, 0u);
  EXPECT_FALSE(TBInput::Frame().modifiers & kTBModRepeat);
}

TEST(InputMouse, APointInABufferIsBufferRelativeAndOverNoBufferGivesNone) {
  TBInput::Reset();
  WindowHandle window{4242};
  TBWinBuffer buffer(40, 30, 16, true);
  buffer.SetWindow(window);
  buffer.SetOrigin(5, 2);
  TBInput::HandleMessage(window, msg::MouseMove, 0, at(10, 10));
  TBInput::Poll();
  EXPECT_EQ(TBInput::Frame().mouseBuffer, &buffer);
  EXPECT_EQ(TBInput::Frame().mouseX, 15);
  EXPECT_EQ(TBInput::Frame().mouseY, 12);
  EXPECT_FALSE(TBInput::Frame().click) << "a move is no click";

  TBInput::HandleMessage(window, msg::LButtonDown, 0, at(36, 29));
  TBInput::Poll();
  EXPECT_EQ(TBInput::Frame().mouseBuffer, nullptr) << "(41, 31) lies outside 40 x 30";
  EXPECT_TRUE(TBInput::Frame().click);
  EXPECT_EQ(TBInput::Frame().clickBuffer, nullptr);
  TBInput::Poll();
  EXPECT_FALSE(TBInput::Frame().click) << "a click lasts one frame";

  TBInput::HandleMessage(window, msg::LButtonDown, 0, at(1, 1));
  TBInput::Poll();
  ASSERT_EQ(TBInput::Frame().mouseBuffer, &buffer);
}

TEST(InputMouse, ABufferGoingAwayLeavesNoPositionOnIt) {
  TBInput::Reset();
  WindowHandle window{4242};
  auto buffer = std::make_unique<TBWinBuffer>(40, 30, 16, true);
  buffer->SetWindow(window);
  buffer->SetOrigin(5, 0);
  TBInput::HandleMessage(window, msg::LButtonDown, 0, at(1, 1));
  TBInput::Poll();
  TBInput::HandleMessage(window, msg::MouseMove, 0, at(2, 2));
  buffer.reset();
  EXPECT_EQ(TBInput::Frame().mouseBuffer, nullptr);
  EXPECT_EQ(TBInput::Frame().clickBuffer, nullptr);
  EXPECT_EQ(TBInput::Frame().mouseX, 1) << "back to the window's coordinates, less the origin";
  TBInput::Poll();
  EXPECT_EQ(TBInput::Frame().mouseBuffer, nullptr) << "the latest position too";
}

TEST(InputMouse, ReleasingABuffersCursorOwnershipLeavesOtherBuffersPositions) {
  TBInput::Reset();
  WindowHandle window{4243};
  TBWinBuffer kept(40, 30, 16, true), released(40, 30, 16, true);
  kept.SetWindow(window);
  released.SetWindow(WindowHandle{4244});
  TBInput::HandleMessage(window, msg::LButtonDown, 0, at(3, 4));
  TBInput::Poll();
  ASSERT_EQ(TBInput::Frame().mouseBuffer, &kept);
  TBReleaseCursorOwner(&released);
  TBReleaseCursorOwner(nullptr);
  EXPECT_EQ(TBInput::Frame().mouseBuffer, &kept);
  EXPECT_EQ(TBInput::Frame().clickBuffer, &kept);
  TBReleaseCursorOwner(&kept);
  EXPECT_EQ(TBInput::Frame().mouseBuffer, nullptr);
  EXPECT_EQ(TBInput::Frame().clickBuffer, nullptr);
  EXPECT_EQ(TBInput::Frame().mouseX, 3);
  EXPECT_EQ(TBInput::Frame().clickY, 4);
}

// Records what applying a cursor calls.
std::vector<std::string> gCalls;
Cursor* const kArrowImage = reinterpret_cast<Cursor*>(0x10);
Cursor* const kBusyImage = reinterpret_cast<Cursor*>(0x20);
const TBCursorBackend kRecording{
    [](int32_t cursor) {
      gCalls.push_back("load " + std::to_string(cursor));
      return cursor == kTBCursorWait ? kBusyImage : kArrowImage;
    },
    [](Cursor* c) { gCalls.push_back(c == nullptr ? "show none" : "show"); },
    [](bool on) { gCalls.push_back(on ? "capture" : "release"); }};

class CursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gCalls.clear();
    TBResetCursor();
    TBSetCursorBackend(&kRecording);
  }
  void TearDown() override {
    TBSetCursorBackend(nullptr);
    TBResetCursor();
  }
};

TEST_F(CursorTest, TheHighestRequestOfAFrameIsAppliedOnceAndTheSameCursorNotAgain) {
  EXPECT_EQ(TBSetCursor(kTBCursorQuery, 0), kTBCursorQuery) << "nothing applied yet";
  EXPECT_EQ(TBSetCursor(kTBCursorArrow, 200), 2);
  EXPECT_EQ(TBSetCursor(kTBCursorWait, 100), 1) << "a lower request loses";
  EXPECT_TRUE(gCalls.empty()) << "requests call nothing";
  EXPECT_EQ(TBSetCursor(kTBCursorRequested, kTBCursorApply), 2);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"load -4", "capture", "show"}));
  EXPECT_EQ(TBSetCursor(kTBCursorQuery, 0), kTBCursorArrow);

  gCalls.clear();
  TBSetCursor(kTBCursorArrow, 100);
  EXPECT_EQ(TBSetCursor(kTBCursorRequested, kTBCursorApply), 2);
  EXPECT_TRUE(gCalls.empty()) << "the same cursor again";

  EXPECT_EQ(TBSetCursor(kTBCursorWait, 100), 2) << "the pending priority went back to 0";
  TBSetCursor(kTBCursorRequested, kTBCursorApply);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"load -5", "capture", "show"}));

  gCalls.clear();
  TBSetCursor(kTBCursorRelease, kTBCursorApply);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"release"}));
  gCalls.clear();
  TBSetCursor(kTBCursorNone, kTBCursorApply);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"capture", "show none"}));
}

TEST_F(CursorTest, AnOwnerCursorIsShownOnlyOnceSetAndAResourceIdShowsTheArrow) {
  EXPECT_EQ(TBSetCursor(kTBCursorOwner, kTBCursorApply), 0) << "no owner cursor";
  Cursor* mine = reinterpret_cast<Cursor*>(0x30);
  EXPECT_EQ(TBSetCursorOwner(nullptr, 5), 0);
  EXPECT_EQ(TBSetCursorOwner(mine, 5), 2);
  gCalls.clear();
  EXPECT_EQ(TBSetCursor(kTBCursorRequested, kTBCursorApply), 2);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"capture", "show"}));
  gCalls.clear();
  TBSetCursor(131, kTBCursorApply);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"load 131", "capture", "show"}));
}

}  // namespace
