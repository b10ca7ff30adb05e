#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using plat::MessageBoxAnswer;
using plat::MessageBoxButtons;

TEST(MessageBox, HeadlessAnswersTheFirstButtonOnStandardError) {
  // CTest runs with SDL_VIDEODRIVER=offscreen: the box must not wait.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  struct Case {
    MessageBoxButtons buttons;
    MessageBoxAnswer answer;
  } cases[] = {
      {MessageBoxButtons::Ok, MessageBoxAnswer::Ok},
      {MessageBoxButtons::OkCancel, MessageBoxAnswer::Ok},
      {MessageBoxButtons::RetryCancel, MessageBoxAnswer::Retry},
      {MessageBoxButtons::YesNo, MessageBoxAnswer::Yes},
      {MessageBoxButtons::YesNoCancel, MessageBoxAnswer::Yes},
      {MessageBoxButtons::AbortRetryIgnore, MessageBoxAnswer::Abort},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(plat::showMessageBox("Cannot open the volume", "Grivon", c.buttons), c.answer);
    std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("Grivon"), std::string::npos);
    EXPECT_NE(printed.find("Cannot open the volume"), std::string::npos);
  }
}

TEST(MessageBox, NoDisplayVariablesMeansHeadless) {
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(plat::showMessageBox("text", "caption", MessageBoxButtons::RetryCancel,
                                 plat::MessageBoxIcon::Error),
            MessageBoxAnswer::Retry);
  EXPECT_FALSE(::testing::internal::GetCapturedStderr().empty());
}

TEST(MessageBox, AHandlerAnswersAndAnEmptyOneRestoresTheDefault) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  std::string seen;
  plat::setMessageBoxHandler(
      [&](std::string_view text, std::string_view caption, MessageBoxButtons buttons) {
        seen = std::string(caption) + "|" + std::string(text);
        return buttons == MessageBoxButtons::RetryCancel ? MessageBoxAnswer::Cancel
                                                         : MessageBoxAnswer::No;
      });
  EXPECT_EQ(plat::showMessageBox("Insert the CD", "Grivon", MessageBoxButtons::RetryCancel),
            MessageBoxAnswer::Cancel);
  EXPECT_EQ(seen, "Grivon|Insert the CD");
  plat::setMessageBoxHandler(nullptr);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(plat::showMessageBox("x", "y", MessageBoxButtons::YesNo), MessageBoxAnswer::Yes);
  ::testing::internal::GetCapturedStderr();
}

TEST(MessageBox, EscapeAnswers) {
  EXPECT_EQ(plat::escapeAnswer(MessageBoxButtons::Ok), MessageBoxAnswer::Ok);
  EXPECT_EQ(plat::escapeAnswer(MessageBoxButtons::OkCancel), MessageBoxAnswer::Cancel);
  EXPECT_EQ(plat::escapeAnswer(MessageBoxButtons::RetryCancel), MessageBoxAnswer::Cancel);
  EXPECT_EQ(plat::escapeAnswer(MessageBoxButtons::YesNo), MessageBoxAnswer::No);
  EXPECT_EQ(plat::escapeAnswer(MessageBoxButtons::YesNoCancel), MessageBoxAnswer::Cancel);
}

}  // namespace
