#include "Core/code/Checksum.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Checksum, ThreeBytesAreShiftedInAndRotated) {
  EXPECT_EQ(computeChecksum("abc", 3), 0x30B13180u);
}

TEST(Checksum, WordsAreXoredAndRotated) {
  const uint8_t bytes[] = {1, 0, 0, 0, 2, 0, 0, 0};
  // c = ror(0 ^ 1) = 0x80000000; c = ror(0x80000000 ^ 2) = 0x40000001.
  EXPECT_EQ(computeChecksum(bytes, 8), 0x40000001u);
}

TEST(Checksum, TailBytesComeFirst) {
  const uint8_t bytes[] = {0x7F, 1, 0, 0, 0};
  // c = ror(0x7F00) = 0x3F80; then ror(0x3F80 ^ 1) = 0x80001FC0.
  EXPECT_EQ(computeChecksum(bytes, 5), 0x80001FC0u);
}

TEST(Checksum, NeverZero) {
  EXPECT_EQ(computeChecksum("", 0), 1u);
  const uint8_t zeros[8] = {};
  EXPECT_EQ(computeChecksum(zeros, 8), 1u);
}

// Sizes whose low 16 bits are 0 (or whose word count's are) used to give 1,
// or skip every word, whatever the content.
TEST(Checksum, EveryByteCountsWhateverTheSize) {
  for (uint32_t size : {65536u, 262145u}) {
    std::vector<uint8_t> a(size);
    for (uint32_t i = 0; i < size; ++i) a[i] = uint8_t(i * 7 + i / 251);
    std::vector<uint8_t> b = a;
    b[size / 2] = 0x12;
    EXPECT_NE(computeChecksum(a.data(), size), computeChecksum(b.data(), size)) << size;
    EXPECT_NE(computeChecksum(a.data(), size), 1u) << size;
  }
}
