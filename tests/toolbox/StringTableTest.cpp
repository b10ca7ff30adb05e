#include <gtest/gtest.h>

#include <string>

#include "platform/Path.h"
#include "tests/support/TempFolder.h"
#include "toolbox/base/TBError.h"
#include "toolbox/chunks/TBChunkFile.h"
#include "toolbox/strings/TBStringChunk.h"
#include "toolbox/strings/TBStringTable.h"

namespace {

class StringTable : public ::testing::Test {
 protected:
  void TearDown() override { TBStringTable::FreeAll(); }
};

TEST_F(StringTable, AutomaticNumbersFillTheGaps) {
  ASSERT_EQ(TBStringTable::Add(7, 1, "one"), 1u);
  ASSERT_EQ(TBStringTable::Add(7, 4, "four"), 4u);
  ASSERT_EQ(TBStringTable::Add(7, 2, "two"), 2u);
  EXPECT_EQ(TBStringTable::Add(7, 0, "three"), 3u);
  EXPECT_EQ(TBStringTable::Add(7, 0, "five"), 5u);
  // Kept in number order.
  uint32_t previous = 0;
  for (TBStringTable::Node* node = TBStringTable::Find(7, 1, nullptr); node; node = node->next) {
    EXPECT_GT(node->number, previous);
    previous = node->number;
  }
  EXPECT_EQ(previous, 5u);
  EXPECT_STREQ(TBStringTable::GetText(7, 3), "three");
  EXPECT_EQ(TBStringTable::GetNumber(7, "FIVE"), 5u);
}

TEST_F(StringTable, SameNumberTakesOnlyTheSameText) {
  ASSERT_EQ(TBStringTable::Add(7, 9, "Folder"), 9u);
  TBLastError = 0;
  EXPECT_EQ(TBStringTable::Add(7, 9, "FOLDER"), 9u) << "case is ignored";
  EXPECT_EQ(TBLastError, 0);
  EXPECT_EQ(TBStringTable::Add(7, 9, "other"), 0u);
  EXPECT_EQ(TBLastError, kTBErrorStringNumberUsed);
  EXPECT_EQ(TBStringTable::Add(7, 0, "folder"), 9u) << "a known text keeps its number";
  EXPECT_EQ(TBStringTable::Add(0, 1, "x"), 0u);
  EXPECT_EQ(TBStringTable::Add(7, 1, nullptr), 0u);
}

TEST_F(StringTable, SeventeenthTableFindsNoHeader) {
  for (uint32_t table = 1; table <= 16; ++table) ASSERT_EQ(TBStringTable::Add(table, 1, "x"), 1u);
  TBLastError = 0;
  EXPECT_EQ(TBStringTable::Add(17, 1, "x"), 0u);
  EXPECT_EQ(TBLastError, kTBErrorStringTableFull);
  EXPECT_EQ(TBStringTable::DeleteTable(3), 1);
  EXPECT_EQ(TBStringTable::Add(17, 1, "x"), 1u) << "a deleted table frees its header";
}

TEST_F(StringTable, NodesComeFromThePoolThatFitsTheText) {
  struct Case {
    std::string text;
    uint32_t pool;
  } cases[] = {{std::string(12, 's'), TBStringTable::kSmallPool},
               {std::string(13, 'l'), TBStringTable::kLargePool},
               {std::string(20, 'l'), TBStringTable::kLargePool},
               {std::string(25, 'o'), TBStringTable::kOwnAllocation}};
  uint32_t number = 1;
  for (const Case& c : cases) {
    ASSERT_EQ(TBStringTable::Add(5, number, c.text.c_str()), number);
    TBStringTable::Node* node = TBStringTable::Find(5, number, nullptr);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->pool, c.pool) << c.text.size() << " characters";
    EXPECT_EQ(node->Text(), c.text);
    ++number;
  }
  // Removing the own allocation frees it (the leak check sees one left behind).
  EXPECT_TRUE(TBStringTable::Remove(5, 4, nullptr));
  EXPECT_EQ(TBStringTable::GetText(5, 4), nullptr);
  EXPECT_FALSE(TBStringTable::Remove(5, 4, nullptr));
}

TEST_F(StringTable, FindMatchesNumberTextOrBoth) {
  TBStringTable::Add(2, 3, "alpha");
  TBStringTable::Add(2, 8, "beta");
  EXPECT_EQ(TBStringTable::Find(2, 0, "BETA")->number, 8u);
  EXPECT_EQ(TBStringTable::Find(2, 8, "beta")->number, 8u);
  EXPECT_EQ(TBStringTable::Find(2, 8, "alpha"), nullptr);
  EXPECT_EQ(TBStringTable::Find(2, 0, nullptr), nullptr);
  EXPECT_EQ(TBStringTable::Find(99, 3, nullptr), nullptr);
}

std::string chunkOf(const std::string& body) {
  const uint32_t n = uint32_t(body.size());
  return std::string("TAG:") + char(n) + char(n >> 8) + char(n >> 16) + char(n >> 24) + body;
}

std::string entry(uint16_t number, const std::string& text) {
  return std::string(1, char(number)) + char(number >> 8) + text + '\0';
}

TEST_F(StringTable, LoadChunkAddsWhatTheChunkHolds) {
  testsupport::TempFolder folder;
  std::vector<TBStringEntry> entries = {{1, "first"}, {2, "second"}, {40, "fortieth name"}};
  {
    TBChunkFile out;
    ASSERT_TRUE(out.Open(folder.file("strings.anm").c_str(), "wb"));
    std::string error;
    ASSERT_TRUE(TBWriteStringChunk(out, "TAG:", entries, &error)) << error;
  }
  TBChunkFile in;
  ASSERT_TRUE(in.Open(folder.file("strings.anm").c_str(), "rb"));
  EXPECT_EQ(TBStringTable::LoadChunk(TBStringTable::kAnimationTags, in, "TAG:"), 3);
  for (const TBStringEntry& e : entries)
    EXPECT_EQ(TBStringTable::GetText(TBStringTable::kAnimationTags, e.number), e.text);
}

TEST_F(StringTable, LoadChunkSkipsAUsedNumberAndStopsAtDamage) {
  testsupport::TempFolder folder;
  struct Case {
    const char* what;
    std::string body;
    int added;
  } cases[] = {
      {"a used number is skipped",
       std::string("\x03\x00", 2) + entry(1, "a") + entry(1, "b") + entry(2, "c"), 2},
      {"a count beyond the data", std::string("\x09\x00", 2) + entry(1, "a"), 1},
      {"a text without its NUL", std::string("\x02\x00", 2) + entry(1, "a") + "\x02\x00zz", 1},
      {"a text that fills 512 bytes",
       std::string("\x02\x00", 2) + entry(1, "a") + entry(2, std::string(512, 'x')), 1},
      {"no count", "", 0},
  };
  int round = 0;
  for (const Case& c : cases) {
    const std::string name = "case" + std::to_string(round++) + ".bin";
    folder.write(name, chunkOf(c.body));
    TBChunkFile in;
    ASSERT_TRUE(in.Open(folder.file(name).c_str(), "rb"));
    EXPECT_EQ(TBStringTable::LoadChunk(50 + uint32_t(round), in, "TAG:"), c.added) << c.what;
  }
}

}  // namespace
