#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/TempFolder.h"
#include "toolbox/chunks/TBChunkFile.h"
#include "toolbox/files/TBVolume.h"
#include "toolbox/files/TBVolumeWriter.h"

namespace {

uint32_t u32At(const std::string& bytes, size_t at) {
  return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
         uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
}

std::string header(const char* tag, uint32_t length) {
  return std::string(tag, 4) + char(length) + char(length >> 8) + char(length >> 16) +
         char(length >> 24);
}

// An interface-like file: ITF: holding three BTN:, a leaf INF:, a second ITF:
// holding one BTN:.
std::string sampleFile() {
  const std::string buttons =
      header("BTN:", 2) + "b1" + header("BTN:", 3) + "b22" + header("BTN:", 1) + "3";
  const std::string second = header("BTN:", 2) + "c1";
  return header("ITF:", uint32_t(buttons.size()) | 0x80000000u) + buttons + header("INF:", 4) +
         "info" + header("ITF:", uint32_t(second.size()) | 0x80000000u) + second;
}

std::string readData(TBChunkFile& file, size_t n) {
  std::string out(n, '\0');
  out.resize(file.Read(out.data(), uint32_t(n)));
  return out;
}

class ChunkFiles : public ::testing::Test {
 protected:
  void TearDown() override { TBVolume::CloseAll(); }
  testsupport::TempFolder dir_;
};

TEST_F(ChunkFiles, WrittenNestedAndPatchedOnEnd) {
  const std::string path = dir_.file("out.tbi");
  {
    TBChunkFile file;
    ASSERT_TRUE(file.Open(path.c_str(), "wb"));
    ASSERT_TRUE(file.BeginChunk("ITF:"));
    ASSERT_TRUE(file.BeginChunk("BTN:"));
    EXPECT_FALSE(file.BeginChunk("XXX:")) << "a third level";
    EXPECT_FALSE(file.BeginChunk("TOOLONG"));
    file.Write("hello", 5);
    ASSERT_TRUE(file.EndChunk());
    ASSERT_TRUE(file.BeginChunk("BTN:"));
    file.Write("x", 1);
    // Closing ends the two chunks still open.
    EXPECT_EQ(file.Close(), 0);
  }
  const std::string bytes = dir_.read("out.tbi");
  ASSERT_EQ(bytes.size(), 8u + 8 + 5 + 8 + 1);
  EXPECT_EQ(bytes.substr(0, 4), "ITF:");
  EXPECT_EQ(u32At(bytes, 4), (8u + 5 + 8 + 1) | 0x80000000u) << "a container";
  EXPECT_EQ(bytes.substr(8, 4), "BTN:");
  EXPECT_EQ(u32At(bytes, 12), 5u);
  EXPECT_EQ(u32At(bytes, 25), 1u);

  TBChunkFile in;
  ASSERT_TRUE(in.Open(path.c_str(), "rb"));
  ASSERT_TRUE(in.FindChunk("ITF:BTN:", 2));
  EXPECT_EQ(readData(in, 1), "x");
}

TEST_F(ChunkFiles, WalksChildrenWithOccurrenceZero) {
  dir_.write("s.tbi", sampleFile());
  TBChunkFile file;
  ASSERT_TRUE(file.Open(dir_.file("s.tbi").c_str(), "rb"));
  ASSERT_TRUE(file.FindChunk("ITF:", 1));
  ASSERT_TRUE(file.FindChunk("ITF:BTN:", 0));
  EXPECT_TRUE(file.FindChunk("ITF:BTN:", 0)) << "nothing read: the same chunk";
  EXPECT_EQ(readData(file, 2), "b1");
  ASSERT_TRUE(file.FindChunk("ITF:BTN:", 0));
  EXPECT_EQ(readData(file, 3), "b22");
  ASSERT_TRUE(file.FindChunk("ITF:BTN:", 0));
  EXPECT_EQ(readData(file, 1), "3");
  ASSERT_TRUE(file.FindChunk("ITF:BTN:", 0)) << "on into the next container";
  EXPECT_EQ(readData(file, 2), "c1");
  EXPECT_FALSE(file.FindChunk("ITF:BTN:", 0)) << "after the last one";
  ASSERT_TRUE(file.FindChunk("INF:", 1));
  EXPECT_EQ(readData(file, 4), "info");
}

TEST_F(ChunkFiles, OccurrencesCountFromTheStart) {
  dir_.write("s.tbi", sampleFile());
  TBChunkFile file;
  ASSERT_TRUE(file.Open(dir_.file("s.tbi").c_str(), "rb"));
  struct Step {
    int32_t n;
    const char* data;  // null: the search fails
  } steps[] = {{4, "c1"}, {1, "b1"}, {3, "3\0"},   {3, "3\0"},
               {0, "c1"}, {2, "b2"}, {9, nullptr}, {0, "3\0"}};
  for (const Step& step : steps) {
    if (!step.data) {
      EXPECT_FALSE(file.FindChunk("ITF:BTN:", step.n)) << step.n;
      continue;
    }
    ASSERT_TRUE(file.FindChunk("ITF:BTN:", step.n)) << step.n;
    EXPECT_EQ(readData(file, 2).substr(0, std::strlen(step.data)), step.data) << step.n;
    file.Seek(-2, 1);  // unread, so that a repeat sees the same place
  }
}

TEST_F(ChunkFiles, AFailedSearchLeavesTheStateAsItWas) {
  dir_.write("s.tbi", sampleFile());
  TBChunkFile file;
  ASSERT_TRUE(file.Open(dir_.file("s.tbi").c_str(), "rb"));
  ASSERT_TRUE(file.FindChunk("ITF:BTN:", 2));
  const int32_t at = file.Tell();
  EXPECT_FALSE(file.FindChunk("NONE", 1));
  EXPECT_EQ(file.Tell(), at);
  EXPECT_FALSE(file.FindChunk("ITF:", 3));
  EXPECT_EQ(file.Tell(), at);
  ASSERT_TRUE(file.FindChunk("ITF:BTN:", 3)) << "goes on from occurrence 2";
  EXPECT_EQ(readData(file, 1), "3");
}

TEST_F(ChunkFiles, RefusesBadPathsAndFilesThatAreNoChunkFiles) {
  dir_.write("s.tbi", sampleFile());
  TBChunkFile file;
  ASSERT_TRUE(file.Open(dir_.file("s.tbi").c_str(), "rb"));
  for (const char* path : {"", "ITF", "ITF:B", "ITF:BTN:X", "ITF:BTN:INF:"})
    EXPECT_FALSE(file.FindChunk(path, 1)) << path;

  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"a leading space", " TF:" + std::string(4, '\0')},
      {"a byte of 128", "\x80TF:" + std::string(4, '\0')},
      {"too short", "IT"},
      {"a length as long as the file", header("ITF:", 8)},
      {"a child past its parent",
       header("ITF:", 0x80000000u | 8) + header("BTN:", 9) + std::string(9, 'x')},
      {"a container in a container",
       header("ITF:", 0x80000000u | 16) + header("BTN:", 0x80000000u | 8) + header("BTN:", 0)}};
  int round = 0;
  for (const Case& c : cases) {
    const std::string name = "bad" + std::to_string(round++);
    dir_.write(name, c.bytes);
    TBChunkFile bad;
    ASSERT_TRUE(bad.Open(dir_.file(name).c_str(), "rb"));
    EXPECT_FALSE(bad.FindChunk("ITF:BTN:", 1)) << c.what;
  }
}

TEST_F(ChunkFiles, ChunksInsideAPackedVolumeReadAsPlainOnes) {
  const std::string bytes = sampleFile();
  std::string error;
  ASSERT_TRUE(TBWriteVolume(dir_.file("ui.tbv"),
                            {{"pad.bin", std::vector<uint8_t>(37, 7)},
                             {"Screen.tbi", std::vector<uint8_t>(bytes.begin(), bytes.end())}},
                            2000, &error))
      << error;
  ASSERT_TRUE(TBVolume::Open(dir_.file("ui.tbv").c_str(), 0));
  TBChunkFile file;
  ASSERT_TRUE(file.Open("screen.tbi", "rb"));
  ASSERT_TRUE(file.FindChunk("ITF:BTN:", 4));
  EXPECT_EQ(readData(file, 2), "c1");
  ASSERT_TRUE(file.FindChunk("INF:", 1));
  EXPECT_EQ(readData(file, 4), "info");
  ASSERT_TRUE(file.FindChunk("ITF:BTN:", 4));
  EXPECT_EQ(readData(file, 9), "c1") << "the member's end bounds the read";
}

}  // namespace
