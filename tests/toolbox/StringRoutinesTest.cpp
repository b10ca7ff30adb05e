#include <gtest/gtest.h>

#include <cstring>

#include "toolbox/base/TBError.h"
#include "toolbox/base/TBMemory.h"
#include "toolbox/base/TBString.h"

namespace {

TEST(TBAtoi, ReadsDigitsAfterBlanksAndOneMinus) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {{"  -42x", -42},
               {"+1", 0},
               {"", 0},
               {"\t\x90 17", 17},
               {"-", 0},
               {"--5", 0},
               {"2147483648", int(0x80000000u)},
               {"007", 7},
               {" 3 4", 3}};
  for (const Case& c : cases) EXPECT_EQ(TBAtoi(c.text), c.value) << '"' << c.text << '"';
  EXPECT_EQ(TBAtoi(nullptr), 0);
}

TEST(TBGetFileName, NamePartWhenItHasADotElseEmpty) {
  struct Case {
    const char* path;
    const char* name;
  } cases[] = {{"C:name.ext", "name.ext"}, {"dir\\noext", ""},
               {"a\\b\\c.tbi", "c.tbi"},   {"a/b/c.tbi", "c.tbi"},
               {"plain.txt", "plain.txt"}, {"dir.d\\file", ""},
               {"x:\\dir\\f.", "f."},      {"", ""}};
  for (const Case& c : cases) {
    const char* got = TBGetFileName(c.path);
    EXPECT_STREQ(got, c.name) << c.path;
    EXPECT_TRUE(got >= c.path && got <= c.path + std::strlen(c.path)) << "inside the path";
  }
}

TEST(TBStrings, CopiesChainAndStopAtTheLimit) {
  char buffer[16];
  char* end = TBStrCpy(buffer, "abc");
  EXPECT_EQ(end, buffer + 3);
  EXPECT_EQ(TBStrCat(buffer, "de"), buffer + 5);
  EXPECT_STREQ(buffer, "abcde");
  EXPECT_EQ(TBStrCpy(nullptr, "x"), nullptr);
  EXPECT_EQ(TBStrCpy(buffer, nullptr), buffer);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(TBStrCat(nullptr, "x"), nullptr);
  EXPECT_EQ(TBStrCat(buffer, nullptr), nullptr);

  std::memset(buffer, '*', sizeof buffer);
  EXPECT_EQ(TBStrNCpy(buffer, "abcd", 4), buffer + 4);
  EXPECT_EQ(buffer[4], '*') << "n equal to the length writes no terminator";
  EXPECT_EQ(TBStrNCpy(buffer, "ab", 4), buffer + 2);
  EXPECT_EQ(buffer[2], '\0');
  EXPECT_EQ(TBStrNCpy(buffer, nullptr, 4), buffer);
}

TEST(TBStrings, ComparesUnsignedBytesAndNulls) {
  struct Case {
    const char* a;
    const char* b;
    int plain, folded;
  } cases[] = {
      {"abc", "abc", 0, 0},         {"abc", "abd", -1, -1},    {"a\xff", "a\x01", 254, 254},
      {"ABC", "abc", 'A' - 'a', 0}, {nullptr, "x", -1, -1},    {nullptr, nullptr, 0, 0},
      {"x", nullptr, 1, 1},         {"ab", "abc", -'c', -'c'}, {"[", "{", '[' - '{', '[' - '{'}};
  for (const Case& c : cases) {
    EXPECT_EQ(TBStrCmp(c.a, c.b), c.plain) << (c.a ? c.a : "null") << " " << (c.b ? c.b : "null");
    EXPECT_EQ(TBStrICmp(c.a, c.b), c.folded);
  }
  EXPECT_EQ(TBStrNCmp("abcX", "abcY", 3), 0);
  EXPECT_LT(TBStrNCmp("abcX", "abcY", 4), 0);
  EXPECT_EQ(TBStrNCmp(nullptr, "x", 0), 0);
  EXPECT_EQ(TBStrLen(nullptr), 0u);
}

TEST(TBStrings, FindsCharactersForwardAndBack) {
  const char* s = "a.b.C";
  EXPECT_EQ(TBStrChr(s, '.'), s + 1);
  EXPECT_EQ(TBStrRChr(s, '.'), s + 3);
  EXPECT_EQ(TBStrRChr(s, 0), s + 5) << "the terminator";
  EXPECT_EQ(TBStrChr(s, 0), nullptr);
  EXPECT_EQ(TBStrChr(s, 'c'), nullptr);
  EXPECT_EQ(TBStrIChr(s, 'c'), s + 4);
  EXPECT_EQ(TBStrRChr(s, 'a'), s);
  EXPECT_EQ(TBStrRChr(nullptr, 'a'), nullptr);
  EXPECT_EQ(TBStrChr(nullptr, 'a'), nullptr);
}

TEST(TBAlloc, ZeroFillsOnRequest) {
  auto* block = static_cast<unsigned char*>(TBAlloc(64, kTBAllocZero));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(block[i], 0);
  TBFree(block);
  TBFree(nullptr);
}

}  // namespace
