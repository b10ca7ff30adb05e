#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Core/code/BlockStream.h"
#include "Core/code/MemRWStream.h"

namespace {

// A block of `held` data bytes ("TEST", size word, data, padding) followed
// by the bytes of another block, so that a clipped read could see them.
std::vector<uint8_t> blockHolding(uint32_t held) {
  std::vector<uint8_t> file = {'T', 'E', 'S', 'T', uint8_t(held), 0, 0, 0};
  for (uint32_t i = 0; i < held; ++i) file.push_back(uint8_t(0x01 + i));
  while (file.size() % 4 != 0) file.push_back(0);
  file.insert(file.end(), {'N', 'E', 'X', 'T', 0x41, 0xB5, 0x42, 0x43});
  return file;
}

struct CutShort {
  uint32_t width;  // 2 or 4 bytes
  uint32_t held;   // bytes left before the end
  bool atBlockEnd;
  uint32_t value;  // what the typed read stores (the missing bytes zero)
};

}  // namespace

// A block stream reports a read clipped at its block's end as a success; the
// typed reads must still say the value was cut short and never keep bytes
// they did not read. At a stream's end the read is refused and the value
// keeps what it held.
TEST(StreamTypedRead, CutShortReadsFailWithTheMissingBytesZero) {
  const uint32_t untouched = 0xDEADBEEFu;
  const CutShort cases[] = {
      {4, 1, true, 0x00000001u}, {4, 2, true, 0x00000201u},         {4, 3, true, 0x00030201u},
      {2, 1, true, 0x0001u},     {4, 1, false, untouched},          {4, 2, false, untouched},
      {4, 3, false, untouched},  {2, 1, false, untouched & 0xFFFF},
  };
  for (const CutShort& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " bytes from " << c.held
                                    << (c.atBlockEnd ? " at a block's end" : " at a stream's end"));
    std::vector<uint8_t> file = blockHolding(c.held);
    if (!c.atBlockEnd) file.resize(8 + c.held);  // the stream itself ends there
    MemRWStream memory(uint32_t(file.size()), file.data());
    BlockRStream block;
    ASSERT_TRUE(block.open(&memory));
    StreamIO& stream = c.atBlockEnd ? static_cast<StreamIO&>(block) : memory;
    bool ok = true;
    uint32_t value = 0;
    if (c.width == 4) {
      value = untouched;
      ok = stream.readU32(&value);
    } else {
      uint16_t half = uint16_t(untouched);
      ok = stream.readU16(&half);
      value = half;
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(stream.getStatus(), StreamIO::EndOfStream);
  }
}

TEST(StreamTypedRead, WholeValuesAndBytesAtTheBlockEnd) {
  std::vector<uint8_t> file = blockHolding(4);
  MemRWStream memory(uint32_t(file.size()), file.data());
  BlockRStream block;
  ASSERT_TRUE(block.open(&memory));
  uint16_t half = 0;
  ASSERT_TRUE(block.readU16(&half));
  EXPECT_EQ(half, 0x0201u);
  uint8_t byte = 0;
  ASSERT_TRUE(block.readU8(&byte));
  EXPECT_EQ(byte, 0x03u);
  ASSERT_TRUE(block.readU8(&byte));
  EXPECT_EQ(byte, 0x04u);  // the last byte of the block is a whole read
  EXPECT_FALSE(block.readU8(&byte));
  EXPECT_EQ(byte, 0x04u);  // nothing was left to move
}

// A short string whose characters run past the block's end fails and holds
// only what was read.
TEST(StreamTypedRead, ShortStringCutAtTheBlockEnd) {
  std::vector<uint8_t> file = {'T', 'E', 'S', 'T', 3, 0, 0, 0, 5, 'a', 'b', 0, 'c', 'd', 'e'};
  MemRWStream memory(uint32_t(file.size()), file.data());
  BlockRStream block;
  ASSERT_TRUE(block.open(&memory));
  char buffer[256];
  EXPECT_FALSE(block.readString(buffer));
  EXPECT_STREQ(buffer, "ab");
}
