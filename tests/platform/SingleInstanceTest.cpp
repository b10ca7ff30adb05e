#include "platform/SingleInstance.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>

namespace {

class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("XDG_RUNTIME_DIR", temp.path().c_str(), 1); }
  testsupport::TempFolder temp;
};

// Runs a child process that tries the lock; its exit code is 1 when it got it.
int childGetsLock(const char* name) {
  pid_t child = fork();
  if (child == 0) {
    plat::SingleInstanceLock lock;
    _exit(lock.acquire(name) ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(SingleInstanceTest, ASecondHolderIsRefusedUntilRelease) {
  plat::SingleInstanceLock first;
  ASSERT_TRUE(first.acquire("ulmara"));
  EXPECT_TRUE(first.isHeld());
  EXPECT_TRUE(std::filesystem::exists(temp.file("ulmara.lock")));

  plat::SingleInstanceLock second;
  EXPECT_FALSE(second.acquire("ulmara"));
  EXPECT_EQ(childGetsLock("ulmara"), 0);
  EXPECT_EQ(childGetsLock("other"), 1);

  first.release();
  EXPECT_TRUE(second.acquire("ulmara"));
}

TEST_F(SingleInstanceTest, TheLockEndsWithItsProcess) {
  EXPECT_EQ(childGetsLock("ulmara"), 1);  // the child ended holding it
  plat::SingleInstanceLock lock;
  EXPECT_TRUE(lock.acquire("ulmara"));
}

TEST_F(SingleInstanceTest, UnusableNamesAreRefused) {
  plat::SingleInstanceLock lock;
  for (const char* name : {"", "../escape", "a/b", ".hidden", "sp ace"})
    EXPECT_FALSE(lock.acquire(name)) << name;
  EXPECT_FALSE(lock.isHeld());
}

}  // namespace
