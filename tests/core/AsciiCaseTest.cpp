#include "Core/code/AsciiCase.h"

#include <gtest/gtest.h>

namespace {

int sign(int value) { return (value > 0) - (value < 0); }

// Only A-Z fold; every other byte, high ones included, stands for itself and
// sorts as unsigned, so a volume's sorted directory finds the same names
// whatever the locale.
TEST(AsciiCase, FoldsOnlyAsciiLettersAndOrdersBytesUnsigned) {
  struct Case {
    const char* a;
    const char* b;
    int order;
  } cases[] = {
      {"Ship.DTS", "ship.dts", 0},
      {"", "", 0},
      {"a", "", 1},
      {"abc", "abd", -1},
      {"ABC", "abd", -1},
      {"_", "a", -1},  // '_' lies between 'Z' and 'a': it sorts before every folded letter
      {"[", "z", -1},
      {"z", "\xE9", -1},     // a high byte sorts after every ASCII one
      {"\xC9", "\xE9", -1},  // and is not folded
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sign(compareIgnoringCase(c.a, c.b)), c.order) << c.a << " / " << c.b;
    EXPECT_EQ(sign(compareIgnoringCase(c.b, c.a)), -c.order) << c.b << " / " << c.a;
    EXPECT_EQ(equalIgnoringCase(c.a, c.b), c.order == 0) << c.a << " / " << c.b;
  }
}

TEST(AsciiCase, PrefixCompareLooksAtTheGivenLengthOnly) {
  EXPECT_TRUE(equalIgnoringCase("DATA\\Multi", "data\\other", 5));
  EXPECT_FALSE(equalIgnoringCase("DATA\\Multi", "data\\other", 6));
  EXPECT_TRUE(equalIgnoringCase("x", "y", 0));
}

}  // namespace
