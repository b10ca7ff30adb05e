/*
 * Checks the assert log: what it writes, what it counts, and how a fatal report ends. Each fixture
 * test restarts the log in its own temporary folder, reports entries and compares the file byte
 * for byte or by search. Fatal reports are followed in two ways: with throwing switched on they
 * are caught in the same process, otherwise a death test runs them in a child whose exit code and
 * error output are matched. The child's file writes reach the parent, but its counters do not.
 */
#include "Core/code/AssertLog.h"

#include "platform/MessageBox.h"
#include "platform/Path.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Written with a run's first entry, not by restart itself: a run that keeps nothing leaves the log
// empty.
const std::string kHeader = std::string(72, '=') + "\r\n";

// Each test starts a fresh run of the log in a folder of its own.
class AssertLogTest : public testing::Test {
 protected:
  // Tests change the flags, the fatal hook and throwing without undoing them, so they rely on
  // restart to put these back along with the counts.
  void SetUp() override { AssertLog::restart(folder.path()); }
  void TearDown() override {
    plat::setMessageBoxHandler(nullptr);
    // Moves the log out of the temporary folder, which is destroyed after this returns.
    AssertLog::restart("");
  }
  std::string log() const { return folder.read("assert.log"); }

  testsupport::TempFolder folder;
};

// First in the file, before any test moves the log.
TEST(AssertLogStart, LogLivesInTheFolderTheProgramStartedFrom) {
  EXPECT_EQ(AssertLog::logPath(), plat::currentFolder() + "/assert.log");
  testsupport::TempFolder elsewhere;
  // Declared after the folder it enters, so it is destroyed first and the old current folder is
  // back before the temporary one goes.
  testsupport::ScopedCurrentFolder moved(elsewhere.path());
  EXPECT_NE(AssertLog::logPath(), plat::currentFolder() + "/assert.log");
}

TEST_F(AssertLogTest, LevelsWriteTheirPrefixesUnderOneHeader) {
  // Lets one process pass through all the fatal cases, which would otherwise end it.
  AssertLog::setThrowOnFatal(true);
  struct Case {
    int level;
    const char* expected;
  } cases[] = {
      {AssertLog::Message, "plain text\r\n"},
      {AssertLog::Warning, "WARNING: Stream.cpp @ 119\r\n  plain text\r\n"},
      {0, "FATAL:   Stream.cpp @ 119\r\nplain text\r\n"},
      {3, "FATAL:   Stream.cpp @ 119\r\nplain text\r\n"},
      {7, "FATAL:   Stream.cpp @ 119\r\nplain text\r\n"},
      {-1, "FATAL:   Stream.cpp @ 119\r\nplain text\r\n"},
  };
  std::string expected = kHeader;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // Every level in the table other than the two named ones is fatal, even 0 and -1, which
    // accounts for the four fatal reports counted below.
    const bool fatal = c.level != AssertLog::Message && c.level != AssertLog::Warning;
    bool thrown = false;
    try {
      AssertLog::report(c.level, "Stream.cpp", 119, "plain text");
    } catch (const AssertException&) {
      thrown = true;
    }
    EXPECT_EQ(thrown, fatal);
    // The text accumulates, so each pass also proves that no second header was added and no
    // earlier entry was lost.
    expected += c.expected;
    EXPECT_EQ(log(), expected);
  }
  EXPECT_EQ(AssertLog::messageCount(), 1u);
  EXPECT_EQ(AssertLog::warningCount(), 1u);
  EXPECT_EQ(AssertLog::fatalCount(), 4u);
}

TEST_F(AssertLogTest, EachRunAddsItsOwnHeaderBelowTheOldEntries) {
  AssertLog::report(AssertLog::Message, "a.cpp", 1, "first run, one");
  AssertLog::report(AssertLog::Message, "a.cpp", 2, "first run, two");
  AssertLog::restart(folder.path());
  AssertLog::report(AssertLog::Message, "a.cpp", 3, "second run");
  EXPECT_EQ(log(), kHeader + "first run, one\r\nfirst run, two\r\n" + kHeader + "second run\r\n");
}

TEST_F(AssertLogTest, FlagsDropEntriesAndTheirCounts) {
  struct Case {
    uint32_t flags;
    bool messageKept, warningKept;
  } cases[] = {
      {0, true, true},
      {AssertLog::NoFile, false, false},
      {AssertLog::NoWarnings, true, false},
      {AssertLog::NoMessages, false, true},
      {AssertLog::NoWarnings | AssertLog::NoMessages, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    AssertLog::restart(folder.path());
    // Restart appends to an existing log, so text kept by the previous case would satisfy the
    // searches below.
    std::remove(folder.file("assert.log").c_str());
    EXPECT_EQ(AssertLog::setFlags(c.flags), c.flags);
    AssertLog::report(AssertLog::Message, "f.cpp", 1, "m");
    AssertLog::report(AssertLog::Warning, "f.cpp", 2, "w");
    // An entry that is dropped is not counted either, and NoFile drops both kinds.
    EXPECT_EQ(AssertLog::messageCount(), c.messageKept ? 1u : 0u);
    EXPECT_EQ(AssertLog::warningCount(), c.warningKept ? 1u : 0u);
    const std::string text = log();
    EXPECT_EQ(text.find("m\r\n") != std::string::npos, c.messageKept) << text;
    EXPECT_EQ(text.find("WARNING: f.cpp @ 2\r\n  w\r\n") != std::string::npos, c.warningKept);
    EXPECT_EQ(text.empty(), !c.messageKept && !c.warningKept);
  }
}

TEST_F(AssertLogTest, FatalWithoutTheFileStillCountsCallsTheHookAndThrows) {
  // Static because the hook is a lambda without captures; cleared because its value outlives a
  // single run of the test.
  static std::string hookSaw;
  hookSaw.clear();
  AssertLog::setFlags(AssertLog::NoFile);
  AssertLog::setThrowOnFatal(true);
  EXPECT_NE(AssertLog::setFatalHook([](const char* prefix, const char* message) {
              hookSaw = std::string(prefix) + "|" + message;
            }),
            nullptr);
  EXPECT_THROW(AssertLog::report(AssertLog::Fatal, "Volume.cpp", 42, "bad member"),
               AssertException);
  EXPECT_EQ(hookSaw, "FATAL:   Volume.cpp @ 42\r\n|bad member");
  // Unlike messages and warnings, a fatal report counts even under NoFile.
  EXPECT_EQ(AssertLog::fatalCount(), 1u);
  EXPECT_TRUE(log().empty());
}

TEST_F(AssertLogTest, ExceptionTextsAreCutAndTerminated) {
  AssertLog::setThrowOnFatal(true);
  const std::string longFile(300, 'f'), longMessage(500, 'm');
  try {
    AssertLog::report(AssertLog::Fatal, longFile.c_str(), 9, longMessage.c_str());
    FAIL() << "no exception";
  } catch (const AssertException& e) {
    // The exception holds its own shortened copies: 300 and 500 characters both come out as 199.
    EXPECT_EQ(std::string(e.sourceFile), std::string(199, 'f'));
    EXPECT_EQ(e.line, 9);
    EXPECT_EQ(std::string(e.message), std::string(199, 'm'));
  }
}

TEST_F(AssertLogTest, FormatUsesOneBufferAndCutsAt1023) {
  const char* a = AssertLog::format("%s-%d", "slot", 3);
  EXPECT_STREQ(a, "slot-3");
  const char* b = AssertLog::format("%s", std::string(2000, 'z').c_str());
  // Both calls return the same buffer, so the first text has been overwritten here and had to be
  // checked before the second call.
  EXPECT_EQ(a, b);
  EXPECT_EQ(std::string(b), std::string(1023, 'z'));

  // A message formatted there survives the report's own prefix.
  AssertLog::report(AssertLog::Warning, "w.cpp", 5, AssertLog::format("volume %s", "gv.vol"));
  EXPECT_EQ(log(), kHeader + "WARNING: w.cpp @ 5\r\n  volume gv.vol\r\n");
}

// The box answers through a handler that tells what it was shown.
void answerBoxWith(plat::MessageBoxAnswer answer) {
  // The answer is captured by value because the handler outlives this call.
  plat::setMessageBoxHandler(
      [answer](std::string_view text, std::string_view caption, plat::MessageBoxButtons buttons) {
        // A death test can match only the child's error output, so the handler prints what it was
        // shown. The views carry explicit lengths, as they need not end in a null.
        std::fprintf(stderr, "box text [%.*s] caption [%.*s] retry-cancel %d\n",
                     static_cast<int>(text.size()), text.data(), static_cast<int>(caption.size()),
                     caption.data(), buttons == plat::MessageBoxButtons::RetryCancel);
        return answer;
      });
}

TEST_F(AssertLogTest, FatalShowsTheBoxAndCancelEndsTheProcessWithCode1) {
  answerBoxWith(plat::MessageBoxAnswer::Cancel);
  // The caption separates its lines with a bare newline, while the log entry for the same report
  // uses a carriage return and newline.
  EXPECT_EXIT(AssertLog::report(AssertLog::Fatal, "Res.cpp", 77, "no volume"),
              testing::ExitedWithCode(1),
              "box text \\[no volume\\] caption \\[FATAL:   Res.cpp @ 77\n\nRetry to Break\\] "
              "retry-cancel 1");
  EXPECT_EQ(log(), kHeader + "FATAL:   Res.cpp @ 77\r\nno volume\r\n");  // written before the box
}

// Retry only carries on into a debugger; a run without one (or a headless
// box, which answers Retry by itself) must not go on after a fatal error.
TEST_F(AssertLogTest, RetryWithoutADebuggerEndsTheProcessToo) {
  answerBoxWith(plat::MessageBoxAnswer::Retry);
  EXPECT_EXIT(AssertLog::report(AssertLog::Fatal, "Res.cpp", 78, "again"),
              testing::ExitedWithCode(1), "box text \\[again\\]");
}

TEST_F(AssertLogTest, NoMessageBoxFlagEndsAtOnceWithoutABox) {
  plat::setMessageBoxHandler([](std::string_view, std::string_view, plat::MessageBoxButtons) {
    std::_Exit(3);  // a box was shown: the wrong exit code
    return plat::MessageBoxAnswer::Cancel;
  });
  AssertLog::setFlags(AssertLog::NoMessageBox);
  // Level 5 has no name of its own here and takes the fatal path as well.
  EXPECT_EXIT(AssertLog::report(5, "Res.cpp", 79, "quiet"), testing::ExitedWithCode(1), "");
  EXPECT_EQ(log(), kHeader + "FATAL:   Res.cpp @ 79\r\nquiet\r\n");
}

TEST_F(AssertLogTest, UnwritableLogStillEndsTheProcess) {
  // The parent folder does not exist, so the log cannot be opened.
  AssertLog::restart(folder.file("missing/folder"));
  answerBoxWith(plat::MessageBoxAnswer::Cancel);
  EXPECT_EXIT(AssertLog::report(AssertLog::Fatal, "x.cpp", 1, "lost"), testing::ExitedWithCode(1),
              "box text \\[lost\\]");
  // Runs in the parent, after the child has ended.
  AssertLog::report(AssertLog::Message, "x.cpp", 2, "also lost");
  EXPECT_EQ(AssertLog::messageCount(), 1u);  // counted though nothing could be written
}

}  // namespace
