#include "platform/File.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

using plat::MappedFile;
using testsupport::TempFolder;

TEST(MappedFile, ReadOnlyMappingShowsTheFile) {
  TempFolder temp;
  temp.write("Data/Vol.DAT", "PVOL....");
  MappedFile map;
  ASSERT_TRUE(map.open(temp.file("data\\vol.dat"), false));
  ASSERT_EQ(map.size(), 8u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(map.data()), 4), "PVOL");
  EXPECT_EQ(map.writableData(), nullptr);
  map.close();
  EXPECT_FALSE(map.isOpen());
  EXPECT_EQ(map.data(), nullptr);
}

TEST(MappedFile, WritableMappingChangesTheFile) {
  TempFolder temp;
  temp.write("f", "abcdef");
  {
    MappedFile map;
    ASSERT_TRUE(map.open(temp.file("f"), true));
    map.writableData()[0] = 'X';
    EXPECT_TRUE(map.flush());
  }
  EXPECT_EQ(temp.read("f"), "Xbcdef");
}

TEST(MappedFile, CreateAndResize) {
  TempFolder temp;
  MappedFile map;
  ASSERT_TRUE(map.create(temp.file("new.bmp"), 16));
  ASSERT_EQ(map.size(), 16u);
  EXPECT_EQ(map.data()[15], 0);
  std::memcpy(map.writableData(), "BM", 2);
  ASSERT_TRUE(map.resize(4096 * 3));
  EXPECT_EQ(map.size(), 4096u * 3);
  map.writableData()[4096 * 3 - 1] = 'z';
  ASSERT_TRUE(map.resize(4));
  map.close();
  std::string bytes = temp.read("new.bmp");
  ASSERT_EQ(bytes.size(), 4u);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
}

TEST(MappedFile, EmptyMissingAndFolderInputs) {
  TempFolder temp;
  temp.write("empty", "");
  MappedFile map;
  EXPECT_TRUE(map.open(temp.file("empty"), false));
  EXPECT_EQ(map.size(), 0u);
  EXPECT_EQ(map.data(), nullptr);

  EXPECT_FALSE(map.open(temp.file("missing"), false));
  EXPECT_EQ(map.lastError(), ENOENT);
  EXPECT_FALSE(map.isOpen());
  EXPECT_FALSE(map.open(temp.path(), false));
  EXPECT_FALSE(map.open("", true));
  EXPECT_FALSE(map.resize(10));  // nothing open
  EXPECT_FALSE(map.create(temp.file("no/such/x"), 10));

  ASSERT_TRUE(map.open(temp.file("empty"), false));
  EXPECT_FALSE(map.resize(10));  // read-only
}

TEST(MappedFile, MoveHandsOverTheMapping) {
  TempFolder temp;
  temp.write("f", "abc");
  MappedFile a;
  ASSERT_TRUE(a.open(temp.file("f"), false));
  MappedFile b(std::move(a));
  EXPECT_EQ(a.data(), nullptr);
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(b.data()[2], 'c');
}

}  // namespace
