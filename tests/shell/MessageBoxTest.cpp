#include "shell/dialogs/MessageBox.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/strings/ShellStrings.h"

namespace {

using namespace shell;

// The box as the user meets it: the control pressed (0: the box is closed
// otherwise), and whether the interface loads at all.
int32_t pressed = 0;
bool interfaceLoads = true;
int shown = 0;
std::string seenText;
int32_t seenKind = -1;

bool fakeRunner() {
  if (!interfaceLoads) return false;
  ++shown;
  seenText = MessageBoxText();
  seenKind = MessageBoxKind();
  if (pressed) MessageBoxAnswer(pressed);
  return true;
}

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMessageBoxRunner(fakeRunner);
    pressed = 0;
    interfaceLoads = true;
    shown = 0;
    seenKind = -1;
  }
  void TearDown() override {
    SetMessageBoxRunner(nullptr);
    ResetShellStrings();
  }
};

TEST_F(MessageBoxTest, AnswersByKindAndButton) {
  struct Case {
    int32_t kind;
    int32_t button;
    int32_t answer;
  };
  const Case cases[] = {{kMessageOk, kOkButtonId, kAnswerOk},
                        {kMessageYesNo, kYesButtonId, kAnswerYes},
                        {kMessageYesNo, kNoButtonId, kAnswerNo},
                        {kMessageYesNo, 0, kAnswerNo},
                        {kMessageYesNo, kMessageTextId, kAnswerNo}};
  for (const Case& c : cases) {
    pressed = c.button;
    EXPECT_EQ(ShowMessage(c.kind, "Are you sure?"), c.answer) << c.kind << " " << c.button;
    EXPECT_EQ(seenKind, c.kind);
    EXPECT_EQ(seenText, "Are you sure?");
  }
}

TEST_F(MessageBoxTest, OtherKindsAndNoTextShowNothing) {
  for (int32_t kind : {1, 2, 3, 5, -1}) EXPECT_EQ(ShowMessage(kind, "text"), kNoMessageBox) << kind;
  EXPECT_EQ(ShowMessage(kMessageOk, nullptr), kNoMessageBox);
  EXPECT_EQ(shown, 0);
}

TEST_F(MessageBoxTest, NoAnswerOutlivesItsBox) {
  pressed = kYesButtonId;
  ASSERT_EQ(ShowMessage(kMessageYesNo, "first"), kAnswerYes);
  pressed = 0;
  EXPECT_EQ(ShowMessage(kMessageYesNo, "second, closed without a button"), kAnswerNo);
  pressed = kYesButtonId;
  ASSERT_EQ(ShowMessage(kMessageYesNo, "third"), kAnswerYes);
  interfaceLoads = false;
  EXPECT_EQ(ShowMessage(kMessageYesNo, "the box's interface is missing"), kNoMessageBox);
  SetMessageBoxRunner(nullptr);
  EXPECT_EQ(ShowMessage(kMessageOk, "no window side at all"), kNoMessageBox);
}

TEST_F(MessageBoxTest, TextsAreCutAtTheBoxsLimit) {
  const std::string longText(kMessageTextMax + 50, 'x');
  ShowMessage(kMessageOk, longText.c_str());
  EXPECT_EQ(seenText, std::string(kMessageTextMax, 'x'));
  ShowMessage(kMessageOk, "short");
  EXPECT_EQ(seenText, "short") << "nothing of the longer text is left";
}

TEST_F(MessageBoxTest, TextsByNumberFromTheShellsTable) {
  EXPECT_EQ(ShowMessageId(kMessageOk, 295), kNoMessageBox) << "before the table is ready";
  InitShellStrings();
  pressed = kOkButtonId;
  EXPECT_EQ(ShowMessageId(kMessageOk, 295), kAnswerOk);
  EXPECT_EQ(seenText, "Error while trying to create a browser!\nAborting...");
  EXPECT_EQ(ShowMessageId(kMessageOk, 9999), kNoMessageBox);
  EXPECT_EQ(shown, 1);
}

}  // namespace
