#include "platform/DebugBreak.h"

#include <gtest/gtest.h>

namespace {

TEST(DebugBreak, DoesNothingWithoutADebugger) {
  if (plat::debuggerPresent()) GTEST_SKIP() << "running under a debugger";
  plat::debugBreak();  // would end the process with SIGTRAP if it trapped
  SUCCEED();
}

}  // namespace
