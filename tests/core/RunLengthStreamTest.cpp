#include <gtest/gtest.h>

#include <vector>

#include "Core/code/MemRWStream.h"
#include "Core/code/RLERStream.h"
#include "Core/code/RLEWStream.h"
#include "tests/core/StreamTestData.h"

using namespace streamtest;
using Bytes = std::vector<uint8_t>;

TEST(RunLengthStream, WriterProducesTheDocumentedPackets) {
  struct Case {
    Bytes input;
    Bytes code;
  } cases[] = {
      {{0x41, 0x41, 0x41, 0x41, 0x42}, {0x84, 0x41, 0x01, 0x42}},
      {{0x41, 0x42, 0x41, 0x42}, {0x04, 0x41, 0x42, 0x41, 0x42}},
      {Bytes(300, 0x00), {0xFF, 0x00, 0xFF, 0x00, 0xAE, 0x00}},
      {{0x41, 0x41, 0x42}, {0x03, 0x41, 0x41, 0x42}},  // a run of two stays literal
      {{}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rleEncode(c.input), c.code);
    EXPECT_EQ(rleEncode(c.input, 1), c.code);
  }
}

TEST(RunLengthStream, LiteralPacketsHoldAtMost127Bytes) {
  Bytes input;
  for (int i = 0; i < 300; ++i) {
    input.push_back(uint8_t(i % 2 == 0 ? i : 0xFF - i));
  }
  Bytes code = rleEncode(input);
  size_t at = 0;
  while (at < code.size()) {
    ASSERT_LT(code[at], 0x80);
    ASSERT_LE(code[at], 127);
    at += 1 + code[at];
  }
  EXPECT_EQ(at, code.size());
}

TEST(RunLengthStream, ReaderDecodesEveryControlByte) {
  Bytes out;
  ASSERT_TRUE(rleDecode({0x00, 0x82, 0x78}, 2, &out));
  EXPECT_EQ(out, (Bytes{0x78, 0x78}));
  ASSERT_TRUE(rleDecode({0x80, 0x11, 0x02, 0x01, 0x02, 0x83, 0x05}, 5, &out));
  EXPECT_EQ(out, (Bytes{0x01, 0x02, 0x05, 0x05, 0x05}));
}

TEST(RunLengthStream, RunsAroundThePacketLimitsRoundTrip) {
  for (size_t run : {1, 2, 3, 126, 127, 128, 129, 254, 255, 256, 300}) {
    Bytes input(5, 0x10);
    input.insert(input.end(), run, 0x7A);
    input.push_back(0x10);
    input.insert(input.end(), 125, 0x01);  // fills the literal buffer near its limit
    for (int i = 0; i < 130; ++i) {
      input.push_back(uint8_t(i));
    }
    input.insert(input.end(), run, 0x00);
    for (size_t piece : {size_t(0), size_t(1), size_t(7)}) {
      Bytes code = rleEncode(input, piece);
      EXPECT_EQ(code, rleEncode(input)) << "run " << run << " piece " << piece;
      Bytes out;
      ASSERT_TRUE(rleDecode(code, input.size(), &out)) << run;
      EXPECT_EQ(out, input) << run;
    }
  }
  Bytes mixed = mixedBytes(300000, 5);
  Bytes out;
  ASSERT_TRUE(rleDecode(rleEncode(mixed), mixed.size(), &out));
  EXPECT_TRUE(out == mixed);
}

TEST(RunLengthStream, FlushingTwiceWritesNothingMore) {
  GrowingStream sink;
  RLEWStream writer(&sink);
  EXPECT_TRUE(writer.flush());
  EXPECT_TRUE(sink.bytes.empty());
  ASSERT_TRUE(writer.write(4, "aaab"));
  ASSERT_TRUE(writer.flush());
  Bytes once = sink.bytes;
  ASSERT_TRUE(writer.flush());
  EXPECT_EQ(sink.bytes, once);
  EXPECT_EQ(writer.getPosition(), 4u);
}

TEST(RunLengthStream, ReaderSeeksBackByDecodingAgain) {
  Bytes input = imageBytes(3000, 3);
  Bytes code = rleEncode(input);
  MemRWStream source(uint32_t(code.size()), code.data());
  RLERStream reader(&source);
  ASSERT_TRUE(reader.setPosition(1200));
  EXPECT_EQ(reader.getPosition(), 1200u);
  ASSERT_TRUE(reader.setPosition(4));
  EXPECT_EQ(reader.getPosition(), 4u);
  uint8_t bytes[10];
  ASSERT_TRUE(reader.read(10, bytes));
  EXPECT_EQ(Bytes(bytes, bytes + 10), Bytes(input.begin() + 4, input.begin() + 14));
}

TEST(RunLengthStream, TruncatedCodeFailsWithTheSourceStatus) {
  Bytes input = textBytes(2000, 1);
  Bytes code = rleEncode(input);
  for (size_t cut : {size_t(0), size_t(1), size_t(2), code.size() / 2, code.size() - 1}) {
    Bytes shorter(code.begin(), code.begin() + long(cut));
    Bytes out;
    EXPECT_FALSE(rleDecode(shorter, input.size(), &out)) << cut;
  }
  Bytes run = {0x85};  // a run packet without its value
  MemRWStream source(1, run.data());
  RLERStream reader(&source);
  uint8_t byte;
  EXPECT_FALSE(reader.read(1, &byte));
  EXPECT_EQ(reader.getStatus(), StreamIO::EndOfStream);
}

TEST(RunLengthStream, WriterTakesTheStatusOfAFailingDestination) {
  GrowingStream small(true, 10);
  RLEWStream writer(&small);
  Bytes input = randomBytes(200, 2);
  EXPECT_FALSE(writer.write(uint32_t(input.size()), input.data()));
  EXPECT_EQ(writer.getStatus(), StreamIO::Unavailable);
  EXPECT_FALSE(writer.write(1, "x"));
}

TEST(RunLengthStream, FiltersRefuseTheWrongDirection) {
  GrowingStream sink;
  RLEWStream writer(&sink);
  uint8_t byte;
  EXPECT_FALSE(writer.read(1, &byte));
  EXPECT_EQ(writer.getStatus(), StreamIO::IllegalOperation);
  RLEWStream seeker(&sink);
  EXPECT_TRUE(seeker.setPosition(0));
  EXPECT_FALSE(seeker.setPosition(3));
  EXPECT_EQ(seeker.getStatus(), StreamIO::IllegalOperation);

  RLERStream reader(&sink);
  EXPECT_FALSE(reader.write(1, "x"));
  EXPECT_EQ(reader.getStatus(), StreamIO::IllegalOperation);
  RLERStream detached;
  EXPECT_EQ(detached.getStatus(), StreamIO::Detached);
  EXPECT_FALSE(detached.read(1, &byte));
  EXPECT_FALSE(detached.flush());
}
