// Keys typed faster than the frames: every key of a burst reaches the frames
// in order, one a frame, with its character and the modifiers of its time,
// while a key held over slow frames does not run on after it is let go.
#include <gtest/gtest.h>

#include <string>

#include "platform/KeyCodes.h"
#include "platform/MessageQueue.h"
#include "platform/Video.h"
#include "platform/Window.h"
#include "platform/WindowSyntheticInput.h"
#include "toolbox/input/TBInput.h"
#include "toolbox/pump/TBProcessMessages.h"
#include "toolbox/window/TBWindow.h"

namespace {

using namespace plat;

class TypingAhead : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(startVideo()) << videoError();
    registerWindowClass({"TypingAheadMain", TBWindow::DefaultWindowProc, 0});
    main = createWindow("TypingAheadMain", "main", ws::Visible, 0, 0, 160, 120);
    ASSERT_TRUE(main);
    TBMainWindow = main;
    injectWindowEvent(main, WindowEvent::FocusGained);
    pumpEvents();
    discardMessages();
    TBInput::Reset();
  }
  void TearDown() override {
    TBMainWindow = kNoWindow;
    destroyAllWindows();
    discardMessages();
    stopVideo();
  }
  // The messages waiting, as the shell's pump hands them on.
  static void pump() {
    Message m;
    while (peekMessage(m)) {
      translateMessage(m);
      dispatchMessage(m);
    }
  }
  // Polls until a frame shows no key; what the frames showed, a character
  // each ('.' for a key without one).
  static std::string frames(int most = 40) {
    std::string shown;
    for (int i = 0; i < most; ++i) {
      TBInput::Poll();
      const TBInputFrame& f = TBInput::Frame();
      if (f.key == 0 && f.character == 0) break;
      shown += f.character != 0 ? char(f.character) : '.';
    }
    return shown;
  }
  WindowHandle main;
};

TEST_F(TypingAhead, APressedBurstComesOneKeyAFrameInOrder) {
  for (char c : std::string("FALCO")) {
    injectKey(main, uint32_t(c), true);
    injectKey(main, uint32_t(c), false);
  }
  pump();
  EXPECT_EQ(frames(), "falco");
}

TEST_F(TypingAhead, EachKeyKeepsTheModifiersItWasTypedWith) {
  injectKey(main, vk::Shift, true);
  injectKey(main, 'A', true);
  injectKey(main, 'A', false);
  injectKey(main, vk::Shift, false);
  injectKey(main, 'B', true);
  injectKey(main, 'B', false);
  pump();
  TBInput::Poll();
  EXPECT_EQ(TBInput::Frame().key, vk::Shift);
  TBInput::Poll();
  EXPECT_EQ(TBInput::Frame().character, uint32_t('A'));
  EXPECT_TRUE(TBInput::Frame().modifiers & kTBModShift);
  TBInput::Poll();
  EXPECT_EQ(TBInput::Frame().character, uint32_t('b'));
  EXPECT_FALSE(TBInput::Frame().modifiers & kTBModShift);
}

TEST_F(TypingAhead, AHeldKeysRepeatsOverOneSlowFrameAreOneRepeat) {
  injectKey(main, vk::Down, true);
  for (int i = 0; i < 10; ++i) injectKey(main, vk::Down, true, true);
  injectKey(main, vk::Down, false);
  pump();
  EXPECT_EQ(frames(), "..") << "the press and one repeat";
}

TEST_F(TypingAhead, AClickAfterTheKeysWaitsForThem) {
  for (char c : std::string("AB")) {
    injectKey(main, uint32_t(c), true);
    injectKey(main, uint32_t(c), false);
  }
  injectMouseButton(main, 0, true, 10, 10);
  injectMouseButton(main, 0, false, 10, 10);
  pump();
  for (char expected : std::string("ab")) {
    TBInput::Poll();
    EXPECT_EQ(TBInput::Frame().character, uint32_t(expected));
    EXPECT_FALSE(TBInput::Frame().click) << expected;
    EXPECT_EQ(TBInput::Frame().buttons[kTBLeft], 0u) << expected;
  }
  TBInput::Poll();
  EXPECT_TRUE(TBInput::Frame().click);
  EXPECT_EQ(TBInput::Frame().buttons[kTBLeft], kTBButtonWentDown);
  EXPECT_EQ(TBInput::Frame().key, 0u);
}

}  // namespace
