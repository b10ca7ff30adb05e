#include <gtest/gtest.h>

#include <cstring>

#include "Core/code/MemRWStream.h"

TEST(StreamMemory, WritePastTheEndCopiesWhatFitsAndIsNoRoom) {
  uint8_t memory[10] = {};
  MemRWStream stream(sizeof memory, memory);
  ASSERT_TRUE(stream.write(4, "abcd"));
  EXPECT_FALSE(stream.write(10, "0123456789"));
  EXPECT_EQ(stream.getStatus(), StreamIO::Unavailable);
  EXPECT_EQ(std::memcmp(memory, "abcd012345", 10), 0);
  EXPECT_EQ(stream.getPosition(), 10u);
  EXPECT_FALSE(stream.write(0, ""));  // refused while the status is set
}

TEST(StreamMemory, ReadAtTheEndIsTheEndOfTheStreamAndASeekClearsIt) {
  uint8_t memory[6] = {1, 2, 3, 4, 5, 6};
  MemRWStream stream(sizeof memory, memory);
  uint8_t buffer[8] = {};
  EXPECT_FALSE(stream.read(8, buffer));
  EXPECT_EQ(stream.getStatus(), StreamIO::EndOfStream);
  EXPECT_EQ(buffer[5], 6);
  EXPECT_EQ(stream.getMemoryPointer(), nullptr);
  ASSERT_TRUE(stream.setPosition(2));
  EXPECT_EQ(stream.getStatus(), StreamIO::Ready);
  EXPECT_EQ(stream.getMemoryPointer(), memory + 2);
  ASSERT_TRUE(stream.read(4, buffer));
  EXPECT_EQ(buffer[0], 3);
}

TEST(StreamMemory, SeeksReachTheEndButNotBeyond) {
  uint8_t memory[6];
  MemRWStream stream(sizeof memory, memory);
  EXPECT_TRUE(stream.setPosition(6));
  EXPECT_EQ(stream.getPosition(), 6u);
  EXPECT_FALSE(stream.setPosition(7));
  EXPECT_NE(stream.getStatus(), StreamIO::Ready);
  MemRWStream other(sizeof memory, memory);
  ASSERT_TRUE(other.setPosition(1));
  EXPECT_FALSE(other.setPosition(7));
  EXPECT_EQ(other.getStatus(), StreamIO::Unavailable);
}

TEST(StreamMemory, ClosedStreamRefusesEverything) {
  MemRWStream stream;
  uint8_t byte = 7;
  EXPECT_EQ(stream.getStatus(), StreamIO::Closed);
  EXPECT_FALSE(stream.read(1, &byte));
  EXPECT_FALSE(stream.write(1, &byte));
  EXPECT_FALSE(stream.setPosition(0));
  EXPECT_EQ(byte, 7);
  uint8_t memory[2];
  stream.attach(2, memory);
  stream.close();
  EXPECT_EQ(stream.getStatus(), StreamIO::Closed);
  EXPECT_EQ(stream.getCapability(StreamIO::MemoryAttached), 0);
}
