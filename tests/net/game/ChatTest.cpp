// The chat log, its console rows and its entry line.

#include "net/chat/Chat.h"
#include "net/game/GameData.h"
#include "records/TransData.h"
#include "services/frame/GameGlobals.h"
#include "services/input/EventHandlers.h"
#include "services/input/InputCodes.h"
#include "services/input/InputEvent.h"
#include "tests/net/game/GameTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds the chat log, its wrapped console rows and its entry line with made-up lines and input
// events, then reads the results back. Lines enter by adding, sending or receiving; the helper
// here has the rows filled from the log and copies them out, so a snapshot keeps its text when the
// rows are filled again. All of this works on static members of Chat that outlive a test. The
// fixture therefore prepares them before each test and clears them afterwards.
std::vector<std::string> rows() {
  Chat::FillDisplayBuffer();
  std::vector<std::string> out;
  for (int r = 0; r < Chat::bufferSize; ++r) out.emplace_back(Chat::displayBuffer[r]);
  return out;
}

InputEvent key(uint32_t virtualKey, char character = 0) {
  InputEvent event;
  event.key = virtualKey;
  event.character = uint8_t(character);
  return event;
}

InputEvent action(uint32_t id) {
  InputEvent event;
  event.code = id;
  return event;
}

class ChatLog : public gametest::NetGameTest {
 protected:
  void SetUp() override {
    NetGameTest::SetUp();
    Chat::Initialize(640);
    Chat::bufferWidth = 11;  // ten characters a row
  }
  // The static members outlast the fixture, so the entry line is closed, the log disposed of and
  // the flag reset by hand; the next test then starts from a chat that counts as not initialized.
  void TearDown() override {
    Chat::HandleEscKey();
    Chat::Dispose();
    Chat::initialized = false;
    NetGameTest::TearDown();
  }
};

TEST_F(ChatLog, TheHundredAndFirstLineDropsTheFirstAndColoursMoveAlong) {
  // Line i ends at index i - 1 once "0" has dropped out. The colours cycle by seven, so colours
  // left behind while the text moved would show as 0 instead of 1 at the first index.
  for (int i = 0; i < 101; ++i) Chat::Add(std::to_string(i).c_str(), char(i % 7));
  EXPECT_EQ(Chat::logSize, 100);
  EXPECT_STREQ(Chat::log[0], "1");
  EXPECT_EQ(Chat::stringTypes[0], 1);
  EXPECT_STREQ(Chat::log[99], "100");
  EXPECT_EQ(Chat::stringTypes[99], 100 % 7);
}

TEST_F(ChatLog, AScrolledBackViewStaysWhereItIs) {
  for (int i = 0; i < 20; ++i) Chat::Add(("line" + std::to_string(i)).c_str(), 1);
  Chat::Scroll(action(Chat::kPageBackEvent));
  // Six rows make a page: the newest of the twenty lines is line19, so one page back the lowest
  // row shows line13.
  EXPECT_EQ(Chat::displayBufferEnd_Displacement, 6);
  const auto before = rows();
  EXPECT_EQ(before.back(), "line13");
  Chat::Add("new", 1);
  // The displacement counts back from the newest line, so it has to grow with each added line for
  // the view to stand still: line13 is now seven back, no longer six.
  EXPECT_EQ(rows(), before);
  // Ten more pages would ask for sixty lines; scrolling stops at 15, where the oldest of the 21
  // lines is in the top row.
  for (int i = 0; i < 10; ++i) Chat::Scroll(action(Chat::kPageBackEvent));
  EXPECT_EQ(Chat::displayBufferEnd_Displacement, 21 - 6);
  for (int i = 0; i < 30; ++i) Chat::Scroll(action(Chat::kLineForwardEvent));
  EXPECT_EQ(Chat::displayBufferEnd_Displacement, 0);
  EXPECT_EQ(rows().back(), "new");
}

TEST_F(ChatLog, LongLinesWrapWithTheirLastPieceLowest) {
  // Ten characters fit a row, so 11 characters take two rows and 32 take four, which leaves two
  // rows for "old" and a blank. The 70 characters make seven pieces, of which the six lowest are
  // shown.
  const struct {
    std::vector<std::string> lines;
    std::vector<std::string> rows;
  } cases[] = {
      {{}, {"", "", "", "", "", ""}},
      {{"", "0123456789"}, {"", "", "", "", "", "0123456789"}},
      {{"a", "0123456789X"}, {"", "", "", "a", "0123456789", "X"}},
      {{"old", std::string(32, 'y')}, {"", "old", "yyyyyyyyyy", "yyyyyyyyyy", "yyyyyyyyyy", "yy"}},
      {{std::string(70, 'z')},
       {"zzzzzzzzzz", "zzzzzzzzzz", "zzzzzzzzzz", "zzzzzzzzzz", "zzzzzzzzzz", "zzzzzzzzzz"}},
  };
  for (const auto& c : cases) {
    // Without this the lines of the case before would appear in the rows that a short case leaves
    // blank.
    Chat::ClearLog();
    for (const std::string& line : c.lines) Chat::Add(line.c_str(), 1);
    EXPECT_EQ(rows(), c.rows);
  }
}

TEST_F(ChatLog, NoRowWidthDrawsNothing) {
  Chat::Add("hello", 1);
  // Since a width of 11 gives ten characters, a width of 1 gives none, just like zero and negative
  // widths. Wrapping must not divide by such a count or wait for it to advance.
  for (int width : {0, 1, -5}) {
    Chat::bufferWidth = width;
    EXPECT_EQ(rows(), std::vector<std::string>(6, "")) << width;
  }
}

TEST_F(ChatLog, TheEntryLineTakesSeventyNineCharacters) {
  Chat::Activate(InputEvent());
  EXPECT_TRUE(Chat::isActive);
  Chat::HandleInput(key(8));  // Backspace on an empty entry
  EXPECT_EQ(Chat::cursorPos, 0);
  // The last 21 of the hundred keys are ignored; the Backspace that follows then takes the cursor
  // from 79 to 78.
  for (int i = 0; i < 100; ++i) Chat::HandleInput(key('A', 'a'));
  EXPECT_EQ(Chat::cursorPos, 79);
  Chat::HandleInput(key(8));
  EXPECT_EQ(std::string(Chat::entry), std::string(78, 'a'));
  Chat::HandleInput(key(0, 7));  // a control character is not typed
  EXPECT_EQ(Chat::cursorPos, 78);
  Chat::HandleInput(key(27));
  EXPECT_FALSE(Chat::isActive);
  EXPECT_EQ(Chat::cursorPos, 0);
  // With the entry line already closed there is nothing to close, and the result says so.
  EXPECT_FALSE(Chat::HandleEscKey());
}

TEST_F(ChatLog, EnterSendsTheLineAndLogsItWithThePlayersName) {
  KVShell::Pilot* me = addPilot(3, "Ann");
  // This flag marks Ann as the local player, whose name is put before the logged line.
  me->player = 1;
  Chat::Activate(InputEvent());
  for (char c : std::string("hi")) Chat::HandleInput(key(0, c));
  Chat::HandleInput(key(13));
  EXPECT_FALSE(Chat::isActive);
  ASSERT_EQ(Chat::logSize, 1);
  EXPECT_STREQ(Chat::log[0], "Ann> hi");
  const auto sent = sentMessages();
  ASSERT_EQ(sent.size(), 1u);
  // Type 16, colour 1 and sender 3 come first, low byte first, then "hi" with its terminator. The
  // name is not sent, just the sender's number.
  EXPECT_EQ(gametest::hex(sent[0]),
            "10000000"
            "01000000"
            "0300"
            "686900");
}

TEST_F(ChatLog, FlaggedLinesGoFromNobodyInTheFirstColour) {
  KVShell::Pilot* me = addPilot(3, "Ann");
  me->player = 1;
  // The log keeps the caller's colour 9 and puts the name in brackets, while the message itself
  // carries colour 1 and sender 0.
  Chat::Send("look", 9, true);
  EXPECT_STREQ(Chat::log[0], "(Ann)> look");
  EXPECT_EQ(Chat::stringTypes[0], 9);
  const auto sent = sentMessages();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][4], 1);  // colour 1
  EXPECT_EQ(sent[0][8], 0);  // sender 0
  // While observing, an unflagged line is neither logged nor sent, so the log stays at the one
  // line from before.
  world_.observing = true;
  Chat::Send("quiet", 1, false);
  EXPECT_EQ(Chat::logSize, 1);
  EXPECT_TRUE(sentMessages().empty());
}

TEST_F(ChatLog, ReceivedLinesCarryTheSendersNameAndNoControlCharacters) {
  addPilot(4, "Bob");
  // The carriage return, line feed and escape byte are dropped, but "[2J" is printable and stays.
  // Number 77 has no pilot and becomes UNKNOWN, whereas sender 0 gets no name at all and its text
  // is cut to 113 characters.
  Chat::Receive("hello\r\nthere\x1b[2J", 4, 2);
  Chat::Receive("from nobody", 77, 2);
  Chat::Receive(std::string(300, 'q').c_str(), 0, 2);
  ASSERT_EQ(Chat::logSize, 3);
  EXPECT_STREQ(Chat::log[0], "Bob> hellothere[2J");
  EXPECT_STREQ(Chat::log[1], "UNKNOWN> from nobody");
  EXPECT_EQ(std::string(Chat::log[2]), std::string(113, 'q'));
}

TEST_F(ChatLog, DisposeUnbindsTheChatKeysAndClosesTheEntryLine) {
  ASSERT_TRUE(evHasHandler(Chat::kActivateEvent)) << "a network game binds them";
  Chat::Activate(action(Chat::kActivateEvent));
  ASSERT_TRUE(Chat::isActive);
  // TearDown disposes again, so Dispose has to bear a second call.
  Chat::Dispose();
  EXPECT_FALSE(Chat::isActive);
  EXPECT_FALSE(evHasHandler(Chat::kActivateEvent));
  // The loop relies on the scroll event numbers running without a gap from the first to the last
  // of them.
  for (uint32_t id = Chat::kPageBackEvent; id <= Chat::kLineForwardEvent; ++id)
    EXPECT_FALSE(evHasHandler(id)) << std::hex << id;
  EXPECT_FALSE(evHasHandler(io::kTypedKey));
}

TEST_F(ChatLog, DisposeLeavesAnEmptyLogBehind) {
  Chat::Add("one", 1);
  Chat::Dispose();
  EXPECT_EQ(Chat::logSize, 0);
  EXPECT_EQ(rows(), std::vector<std::string>(6, ""));
  // A line can still be added after Dispose; it must not show up in the next flight.
  Chat::Add("two", 1);
  Chat::Initialize(640);  // the last flight's lines are freed
  EXPECT_EQ(Chat::logSize, 0);
}

}  // namespace
