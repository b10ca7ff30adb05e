#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Core/code/BlockStream.h"
#include "Core/code/LZHRStream.h"
#include "Core/code/LZHWStream.h"
#include "Core/code/MemRWStream.h"
#include "Core/code/RLERStream.h"
#include "Core/code/RLEWStream.h"
#include "tests/core/StreamTestData.h"

using streamtest::GrowingStream;

TEST(StreamBase, ShortStringsAreCutTo255Characters) {
  struct Case {
    const char* text;
    std::string stored;
  } cases[] = {
      {nullptr, std::string(1, '\0')},
      {"", std::string(1, '\0')},
      {"abc", std::string("\x03"
                          "abc")},
  };
  for (const Case& c : cases) {
    GrowingStream stream;
    ASSERT_TRUE(stream.writeString(c.text));
    EXPECT_EQ(std::string(stream.bytes.begin(), stream.bytes.end()), c.stored);
  }
  std::string longText(300, 'x');
  GrowingStream stream;
  ASSERT_TRUE(stream.writeString(longText.c_str()));
  ASSERT_EQ(stream.bytes.size(), 256u);
  EXPECT_EQ(stream.bytes[0], 255);
  ASSERT_TRUE(stream.setPosition(0));
  char buffer[256];
  ASSERT_TRUE(stream.readString(buffer));
  EXPECT_EQ(std::string(buffer), std::string(255, 'x'));
}

TEST(StreamBase, ShortStringReadsOfEmptyAndMissingTexts) {
  uint8_t zero = 0;
  MemRWStream stream(1, &zero);
  char buffer[256] = "junk";
  EXPECT_TRUE(stream.readString(buffer));
  EXPECT_STREQ(buffer, "");
  std::strcpy(buffer, "junk");
  EXPECT_FALSE(stream.readString(buffer));  // at the end
  EXPECT_STREQ(buffer, "");

  GrowingStream checked;
  ASSERT_TRUE(checked.writeShortString("hello"));
  ASSERT_TRUE(checked.writeShortString(""));
  ASSERT_TRUE(checked.setPosition(0));
  char* text = nullptr;
  ASSERT_TRUE(checked.readShortString(&text));
  EXPECT_STREQ(text, "hello");
  delete[] text;
  ASSERT_TRUE(checked.readShortString(&text));
  EXPECT_EQ(text, nullptr);
  EXPECT_FALSE(checked.readShortString(&text));
  EXPECT_EQ(text, nullptr);
}

TEST(StreamBase, LongStringsTellANullTextFromAnEmptyOne) {
  GrowingStream stream;
  char* null = nullptr;
  char emptyText[] = "";
  char wingText[] = "wing";
  char* empty = emptyText;
  char* text = wingText;
  ASSERT_TRUE(stream.writeLongString(&null));
  ASSERT_TRUE(stream.writeLongString(&empty));
  ASSERT_TRUE(stream.writeLongString(&text));
  EXPECT_EQ(std::string(stream.bytes.begin(), stream.bytes.begin() + 9),
            std::string("\0\0\0\0\1\0\0\0\0", 9));
  ASSERT_TRUE(stream.setPosition(0));
  char* read = new char[2]{'x', '\0'};
  ASSERT_TRUE(stream.readLongString(&read));
  EXPECT_EQ(read, nullptr);
  ASSERT_TRUE(stream.readLongString(&read));
  ASSERT_NE(read, nullptr);
  EXPECT_STREQ(read, "");
  ASSERT_TRUE(stream.readLongString(&read));
  EXPECT_STREQ(read, "wing");
  delete[] read;
}

TEST(StreamBase, LongStringStopsAtTheFirstNulAndRefusesAHugeCount) {
  uint8_t stored[] = {6, 0, 0, 0, 'a', 'b', 0, 'c', 'd', 0};
  MemRWStream stream(sizeof stored, stored);
  char* text = nullptr;
  ASSERT_TRUE(stream.readLongString(&text));
  EXPECT_STREQ(text, "ab");

  uint8_t huge[] = {0xFF, 0xFF, 0xFF, 0x7F, 'a'};
  MemRWStream short_(sizeof huge, huge);
  EXPECT_FALSE(short_.readLongString(&text));
  EXPECT_STREQ(text, "ab");  // the old text stays
  delete[] text;
}

TEST(StreamBase, TypedValuesAreLittleEndian) {
  GrowingStream stream;
  ASSERT_TRUE(stream.writeU32(0x11223344));
  ASSERT_TRUE(stream.writeU8(0x55));
  EXPECT_EQ(stream.bytes, (std::vector<uint8_t>{0x44, 0x33, 0x22, 0x11, 0x55}));
  ASSERT_TRUE(stream.setPosition(0));
  uint32_t value = 0;
  uint8_t byte = 0;
  ASSERT_TRUE(stream.readU32(&value));
  ASSERT_TRUE(stream.readU8(&byte));
  EXPECT_EQ(value, 0x11223344u);
  EXPECT_EQ(byte, 0x55);
  EXPECT_FALSE(stream.readU8(&byte));
}

TEST(StreamBase, CapabilitiesOfEveryKind) {
  uint8_t memory[16];
  GrowingStream parent;
  StreamIO base;
  MemRWStream mem(sizeof memory, memory);
  MemRWStream unattached;
  RLERStream rler(&parent);
  RLEWStream rlew(&parent);
  LZHRStream lzhr(&parent);
  LZHWStream lzhw(&parent);
  struct Row {
    StreamIO* stream;
    int answers[6];
  } rows[] = {
      {&base, {0, 0, 0, 0, 0, 0}},  {&mem, {4, 1, 1, 1, 0, 1}},  {&unattached, {4, 1, 1, 1, 0, 0}},
      {&rler, {7, 0, 1, 1, 1, 0}},  {&rlew, {8, 1, 0, 0, 1, 0}}, {&lzhr, {9, 0, 1, 1, 1, 0}},
      {&lzhw, {10, 1, 0, 0, 1, 0}},
  };
  for (const Row& row : rows) {
    for (int query = 0; query < 6; ++query) {
      EXPECT_EQ(row.stream->getCapability(query), row.answers[query])
          << "kind " << row.answers[0] << " query " << query;
    }
    EXPECT_EQ(row.stream->getCapability(6), 0);
  }
  BlockRStream block;
  EXPECT_EQ(block.getCapability(0), 0);  // detached
  mem.setPosition(0);
  memory[0] = 'a';
  BlockRWStream writer;
  ASSERT_TRUE(writer.create(&mem, makeTag("VBLK"), 0, true));
  EXPECT_EQ(writer.getCapability(0), 4);  // the parent's answer
}

TEST(StreamBase, InternedStringsShareOneCopy) {
  GrowingStream stream;
  ASSERT_TRUE(stream.writeString("Hurricane"));
  ASSERT_TRUE(stream.writeString("HURRICANE"));
  ASSERT_TRUE(stream.setPosition(0));
  const char* first = stream.readInternedString(true);
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first, "Hurricane");
  EXPECT_EQ(stream.readInternedString(false), first);    // the first spelling
  EXPECT_EQ(stream.readInternedString(false), nullptr);  // at the end
}
