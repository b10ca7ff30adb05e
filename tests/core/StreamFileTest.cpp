#include <gtest/gtest.h>

#include <string>

#include "Core/code/FileRStream.h"
#include "Core/code/FileRWStream.h"
#include "Core/code/FileWStream.h"
#include "platform/File.h"
#include "tests/support/TempFolder.h"

using testsupport::TempFolder;

TEST(StreamFile, ReadsFourBytesAtATimeToTheEnd) {
  TempFolder folder;
  folder.write("ten.bin", "0123456789");
  FileRStream stream(folder.file("ten.bin").c_str());
  ASSERT_EQ(stream.getStatus(), StreamIO::Ready);
  EXPECT_EQ(stream.getSize(), 10u);
  char buffer[5] = {};
  EXPECT_TRUE(stream.read(4, buffer));
  EXPECT_TRUE(stream.read(4, buffer));
  EXPECT_STREQ(buffer, "4567");
  std::string last(4, '.');
  EXPECT_FALSE(stream.read(4, last.data()));
  EXPECT_EQ(stream.getStatus(), StreamIO::EndOfStream);
  EXPECT_EQ(last.substr(0, 2), "89");
  // A seek clears the end of the stream; a seek back lands in the buffer.
  ASSERT_TRUE(stream.setPosition(3));
  EXPECT_EQ(stream.getStatus(), StreamIO::Ready);
  EXPECT_EQ(stream.getPosition(), 3u);
  ASSERT_TRUE(stream.read(2, buffer));
  EXPECT_EQ(std::string(buffer, 2), "34");
  EXPECT_EQ(stream.getPosition(), 5u);
}

// A damaged offset may seek far past a small file's end; a small read there
// finds the end without its buffer's signed positions overflowing.
TEST(StreamFile, SmallReadsFarPastTheEndFindTheEnd) {
  TempFolder folder;
  folder.write("ten.bin", "0123456789");
  for (uint32_t position : {0x7FFFF800u, 0x80000000u, 0xFFFFFFF0u}) {
    SCOPED_TRACE(position);
    FileRStream stream(folder.file("ten.bin").c_str());
    ASSERT_TRUE(stream.setPosition(position));
    uint32_t value = 7;
    EXPECT_FALSE(stream.readU32(&value));
    EXPECT_EQ(value, 7u);
    EXPECT_EQ(stream.getStatus(), StreamIO::EndOfStream);
    ASSERT_TRUE(stream.setPosition(6));
    ASSERT_TRUE(stream.readU32(&value));
    EXPECT_EQ(value, 0x39383736u);  // "6789"
  }
}

TEST(StreamFile, LargeReadsBypassTheBufferAndKeepThePosition) {
  TempFolder folder;
  std::string bytes;
  for (int i = 0; i < 5000; ++i) {
    bytes.push_back(char('a' + i % 26));
  }
  folder.write("big.bin", bytes);
  FileRStream stream(folder.file("big.bin").c_str());
  std::string head(10, '\0');
  ASSERT_TRUE(stream.read(10, head.data()));
  std::string rest(3000, '\0');
  ASSERT_TRUE(stream.read(3000, rest.data()));  // part from the buffer, part from the file
  EXPECT_EQ(rest, bytes.substr(10, 3000));
  EXPECT_EQ(stream.getPosition(), 3010u);
  std::string tail(1990, '\0');
  ASSERT_TRUE(stream.read(1990, tail.data()));
  EXPECT_EQ(tail, bytes.substr(3010));
}

// The buffer's bounds are signed 32-bit positions: a file's last bytes
// before 2 GiB would end the buffer past the largest one.
TEST(StreamFile, ReadsUpToTwoGibibytesKeepThePosition) {
  TempFolder folder;
  const std::string name = folder.file("sparse.bin");
  const uint32_t last = 0x7FFFFFFCu;  // the file ends at 2 GiB
  {
    plat::File file;
    ASSERT_TRUE(file.open(name, plat::FileAccess::Write, plat::FileCreate::CreateAlways));
    ASSERT_TRUE(file.seek(int64_t(last), plat::SeekFrom::Begin));  // a sparse file
    ASSERT_EQ(file.write("wxyz", 4), 4);
  }
  FileRStream stream(name.c_str());
  char buffer[4] = {};
  ASSERT_TRUE(stream.setPosition(last));
  ASSERT_TRUE(stream.read(4, buffer));
  EXPECT_EQ(std::string(buffer, 4), "wxyz");
  EXPECT_EQ(stream.getPosition(), 0x80000000u);
  EXPECT_FALSE(stream.read(4, buffer));
  EXPECT_EQ(stream.getStatus(), StreamIO::EndOfStream);
}

TEST(StreamFile, MissingFileIsUnavailable) {
  TempFolder folder;
  FileRStream reader(folder.file("none.bin").c_str());
  EXPECT_EQ(reader.getStatus(), StreamIO::Unavailable);
  FileRWStream both(false);
  EXPECT_FALSE(both.open(folder.file("none.bin").c_str(), true));
  EXPECT_EQ(both.getStatus(), StreamIO::Unavailable);
  EXPECT_EQ(both.getSize(), 0u);
}

TEST(StreamFile, WrongDirectionIsAnIllegalOperation) {
  TempFolder folder;
  folder.write("a.bin", "abc");
  FileRStream reader(folder.file("a.bin").c_str());
  EXPECT_FALSE(reader.write(1, "x"));
  EXPECT_EQ(reader.getStatus(), StreamIO::IllegalOperation);
  char byte;
  EXPECT_FALSE(reader.read(1, &byte));  // unusable until opened again
  FileWStream writer(folder.file("b.bin").c_str(), false);
  EXPECT_FALSE(writer.read(1, &byte));
  EXPECT_EQ(writer.getStatus(), StreamIO::IllegalOperation);
}

TEST(StreamFile, WriterEmptiesAFileAndReadWriteKeepsIt) {
  TempFolder folder;
  folder.write("w.bin", "old contents");
  {
    FileWStream writer(folder.file("w.bin").c_str(), true);
    ASSERT_TRUE(writer.write(3, "new"));
  }
  EXPECT_EQ(folder.read("w.bin"), "new");
  {
    FileRWStream both(folder.file("w.bin").c_str(), false);
    ASSERT_EQ(both.getStatus(), StreamIO::Ready);
    EXPECT_EQ(both.getPosition(), 0u);
    char buffer[3];
    ASSERT_TRUE(both.read(3, buffer));
    ASSERT_TRUE(both.write(2, "er"));
    EXPECT_FALSE(both.read(1, buffer));
    EXPECT_EQ(both.getStatus(), StreamIO::EndOfStream);
  }
  EXPECT_EQ(folder.read("w.bin"), "newer");
  FileRWStream created(folder.file("fresh.bin").c_str(), false);
  EXPECT_EQ(created.getStatus(), StreamIO::Ready);
  EXPECT_EQ(created.getSize(), 0u);
}

TEST(StreamFile, AttachedFileOutlivesTheStream) {
  TempFolder folder;
  folder.write("shared.bin", "shared");
  plat::File file;
  ASSERT_TRUE(
      file.open(folder.file("shared.bin"), plat::FileAccess::Read, plat::FileCreate::OpenExisting));
  {
    FileRStream stream(&file);
    char buffer[3];
    ASSERT_TRUE(stream.read(3, buffer));
  }
  EXPECT_TRUE(file.isOpen());
  char again[6];
  ASSERT_TRUE(file.seek(0, plat::SeekFrom::Begin));
  EXPECT_EQ(file.read(again, 6), 6);
  FileRStream none(static_cast<plat::File*>(nullptr));
  EXPECT_EQ(none.getStatus(), StreamIO::Unavailable);
}

TEST(StreamFile, PathsAreMatchedWithoutRegardToCase) {
  TempFolder folder;
  folder.write("Data/Multi/x.DAT", "found");
  FileRStream stream((folder.path() + "\\data\\multi\\X.dat").c_str());
  ASSERT_EQ(stream.getStatus(), StreamIO::Ready);
  EXPECT_EQ(stream.getSize(), 5u);
}

TEST(StreamFile, CapabilitiesOfTheFileStreams) {
  FileRStream reader;
  FileWStream writer;
  FileRWStream both;
  EXPECT_EQ(reader.getCapability(0), 2);
  EXPECT_EQ(writer.getCapability(0), 3);
  EXPECT_EQ(both.getCapability(0), 1);
  EXPECT_EQ(reader.getCapability(1), 0);
  EXPECT_EQ(writer.getCapability(2), 0);
  EXPECT_EQ(both.getCapability(3), 1);
  EXPECT_EQ(both.getCapability(4), 0);
  EXPECT_EQ(reader.getStatus(), StreamIO::Closed);
}
