/*
 * Exercises the file mapping class on real files in temporary folders, plus a few small system
 * helpers and the version report. The mapping tests create, resize, reopen and reject files, and
 * check how bitmap headers are laid out and read back. Inner scopes end a mapping before its file
 * is opened again or its copied handle is used, so what is checked afterwards does not depend on
 * the first object.
 */
#include "Core/code/FileMapping.h"
#include "Core/code/SystemUtil.h"
#include "Core/code/Version.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/Sync.h"

#include <fcntl.h>
#include <unistd.h>
#include "tests/support/TempFolder.h"

namespace {

// Builds a zero-filled bitmap file of realSize bytes whose header claims declaredSize, so the two
// can be made to disagree. Fields that do not fit are cut off, which allows truncated headers;
// realSize must be at least 1 because the first byte is written unconditionally.
std::string bitmapFile(uint32_t declaredSize, uint32_t realSize, int32_t width, uint16_t bits) {
  std::string bytes(realSize, '\0');
  auto put32 = [&](size_t at, uint32_t v) {
    // Stores the value in little-endian order and stops at the end of the string.
    for (int i = 0; i < 4 && at + i < bytes.size(); ++i) bytes[at + i] = char(v >> (8 * i));
  };
  bytes[0] = 'B';
  if (realSize > 1) bytes[1] = 'M';
  put32(2, declaredSize);
  put32(14, 40);
  put32(18, uint32_t(width));
  put32(22, 1);
  if (realSize > 29) {
    bytes[28] = char(bits);
    bytes[29] = char(bits >> 8);
  }
  return bytes;
}

}  // namespace

TEST(FileMapping, MissingAndEmptyFilesFail) {
  testsupport::TempFolder folder;
  FileMapping mapping;
  EXPECT_FALSE(mapping.open(folder.file("missing").c_str(), false));
  folder.write("empty", "");
  EXPECT_FALSE(mapping.open(folder.file("empty").c_str(), false));
  // A failed open leaves no view and a size of 0.
  EXPECT_EQ(mapping.getView(), nullptr);
  EXPECT_EQ(mapping.getSize(), 0u);
}

TEST(FileMapping, CreateWriteResizeAndReopen) {
  testsupport::TempFolder folder;
  const std::string name = folder.file("map.bin");
  {
    FileMapping mapping;
    ASSERT_TRUE(mapping.create(name.c_str(), 16));
    std::memcpy(mapping.getView(), "0123456789abcdef", 16);
    ASSERT_TRUE(mapping.resize(20));
    EXPECT_EQ(mapping.getSize(), 20u);
    // The view is fetched again after the resize instead of keeping the earlier pointer, as the
    // mapping may have moved.
    EXPECT_EQ(std::memcmp(mapping.getView(), "0123456789abcdef", 16), 0);
    EXPECT_TRUE(mapping.flush());
  }
  FileMapping mapping;
  ASSERT_TRUE(mapping.open(name.c_str(), false));
  EXPECT_EQ(mapping.getSize(), 20u);
  // The four bytes gained by growing from 16 to 20 read as zero.
  EXPECT_EQ(std::memcmp(mapping.getView(), "0123456789abcdef\0\0\0\0", 20), 0);
}

TEST(FileMapping, RowStrides) {
  // A row is padded to a multiple of four bytes: 5 pixels of 24 bits take 15 bytes and give 16. A
  // stride of 0 marks a depth that openBitmap refuses, here 32 and 4 bits.
  struct Case {
    int32_t width;
    uint16_t bits;
    int32_t stride;
  } cases[] = {{5, 8, 8}, {5, 16, 12}, {5, 24, 16}, {4, 8, 4}, {5, 32, 0}, {5, 4, 0}};
  testsupport::TempFolder folder;
  for (const Case& c : cases) {
    folder.write("b.bmp", bitmapFile(60, 60, c.width, c.bits));
    FileMapping mapping;
    EXPECT_EQ(mapping.openBitmap(folder.file("b.bmp").c_str(), false), c.stride != 0) << c.bits;
    EXPECT_EQ(mapping.getRowStride(), c.stride) << c.width << "x" << c.bits;
  }
}

// A file that holds only a file header, whose size field matches, used to be
// read past its end for the information header.
TEST(FileMapping, BitmapWithoutInformationHeaderFails) {
  testsupport::TempFolder folder;
  // The two headers need 14 + 40 = 54 bytes, so 53 is the longest file that must still fail.
  for (uint32_t size : {14u, 20u, 53u}) {
    folder.write("short.bmp", bitmapFile(size, size, 5, 8));
    FileMapping mapping;
    EXPECT_FALSE(mapping.openBitmap(folder.file("short.bmp").c_str(), false)) << size;
  }
  // Long enough for both headers, but the size field says 61 for a file of 60 bytes.
  folder.write("wrong.bmp", bitmapFile(61, 60, 5, 8));
  FileMapping mapping;
  EXPECT_FALSE(mapping.openBitmap(folder.file("wrong.bmp").c_str(), false));
}

TEST(FileMapping, CreateBitmapLaysOutHeaders) {
  testsupport::TempFolder folder;
  const std::string name = folder.file("new.bmp");
  BitmapInfoHeader info;
  info.width = 10;
  info.height = -4;
  info.bitCount = 8;
  {
    FileMapping mapping;
    ASSERT_TRUE(mapping.createBitmap(name.c_str(), info));
    // Four rows of 12 bytes follow 1078 bytes of headers and palette: 14 + 40 + 256 x 4. The
    // negative height counts by its magnitude here, yet is read back with its sign below.
    EXPECT_EQ(mapping.getSize(), 12u * 4 + 1078);
    EXPECT_EQ(mapping.getRowStride(), 12);
  }
  FileMapping mapping;
  ASSERT_TRUE(mapping.openBitmap(name.c_str(), false));
  const uint8_t* view = mapping.getView();
  EXPECT_EQ(view[10] | view[11] << 8, 1078);
  BitmapInfoHeader read;
  ASSERT_TRUE(mapping.readBitmapInfo(&read));
  EXPECT_EQ(read.width, 10);
  EXPECT_EQ(read.height, -4);
  EXPECT_EQ(read.bitCount, 8);
  EXPECT_EQ(mapping.getBitmapInfo(), view + 14);
}

TEST(SystemUtil, BoundedFormatCutsAndTerminates) {
  char buffer[8];
  // The result is the number of characters stored, not the 20 that the full text would need, so it
  // can be used as an index into the buffer.
  EXPECT_EQ(boundedFormat(buffer, sizeof buffer, "%s", "abcdefghijklmnopqrst"), 7);
  EXPECT_STREQ(buffer, "abcdefg");
  EXPECT_EQ(boundedFormat(buffer, sizeof buffer, "%d", 42), 2);
  EXPECT_STREQ(buffer, "42");
  EXPECT_EQ(boundedFormat(buffer, 0, "x"), 0);
}

TEST(SystemUtil, WaitForAnyObjectGivesTheIndex) {
  plat::Event a, b;
  plat::Event* events[] = {&a, &b};
  uint32_t index = 99;
  EXPECT_FALSE(waitForAnyObject(&index, 0, 2, events));
  b.set();
  EXPECT_TRUE(waitForAnyObject(&index, 0, 2, events));
  EXPECT_EQ(index, 1u);
}

TEST(SystemUtil, Hypotenuse) {
  EXPECT_FLOAT_EQ(mHypotF(3.0f, 4.0f), 5.0f);
  // Squaring 1e20 gives 1e40, beyond the largest float of about 3.4e38.
  EXPECT_FLOAT_EQ(mHypotF(-1e20f, 1e20f), 1.41421356e20f);  // no float overflow
}

TEST(Version, ReportNamesTheProgramAndItsVersion) {
  char report[1024];
  buildVersionReport(report, sizeof report);
  const std::string text = report;
  EXPECT_EQ(text.rfind("Executable name: ", 0), 0u);
  EXPECT_NE(text.find(runningExecutable()), std::string::npos);
  EXPECT_NE(text.find("\nVersion: "), std::string::npos);
  EXPECT_NE(text.find("\nBuild time: "), std::string::npos);
  EXPECT_EQ(text.find("\n\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with("NDEBUG is defined\n"));

  char small[20];
  buildVersionReport(small, sizeof small);
  // Nineteen characters and the terminator fill the buffer of 20.
  EXPECT_EQ(std::strlen(small), 19u);

  char version[48];
  testsupport::TempFolder folder;
  folder.write("other", "x");
  EXPECT_FALSE(getProductVersion(folder.file("other").c_str(), version, sizeof version));
}

// The copy reads the same file with the same access, outlives the mapping, and is the caller's
// to close; a file without a mapping has none to copy.
TEST(FileMapping, DuplicatedHandleSharesTheFileAndItsAccess) {
  testsupport::TempFolder folder;
  const std::string name = folder.file("dup.bin");
  folder.write("dup.bin", "mapped bytes");
  for (bool writable : {false, true}) {
    SCOPED_TRACE(writable);
    // Declared outside the block so that the copy is still there once the mapping has been
    // destroyed.
    int copy = -1;
    {
      FileMapping mapping;
      ASSERT_TRUE(mapping.open(name.c_str(), writable));
      copy = mapping.duplicateMappingHandle();
      ASSERT_GE(copy, 0);
    }
    EXPECT_EQ(fcntl(copy, F_GETFL) & O_ACCMODE, writable ? O_RDWR : O_RDONLY);
    EXPECT_NE(fcntl(copy, F_GETFD) & FD_CLOEXEC, 0);
    char bytes[6] = {};
    EXPECT_EQ(pread(copy, bytes, 6, 0), 6);
    EXPECT_EQ(std::string(bytes, 6), "mapped");
    // A result of 0 shows that the descriptor was still open and had not been closed along with
    // the mapping.
    EXPECT_EQ(::close(copy), 0);
  }
  FileMapping none;
  EXPECT_EQ(none.duplicateMappingHandle(), -1);
  EXPECT_FALSE(none.open(folder.file("missing").c_str(), false));
  EXPECT_EQ(none.duplicateMappingHandle(), -1);
}
