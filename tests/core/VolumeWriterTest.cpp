#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/code/VolumeRStream.h"
#include "Core/code/VolumeRWStream.h"
#include "tests/core/StreamTestData.h"
#include "tests/core/VolumeTestFiles.h"
#include "tests/support/TempFolder.h"

using testsupport::TempFolder;
using volumetest::u32;

namespace {

std::string contentsOf(const char* path, const char* name, uint32_t id = 0) {
  VolumeRStream volume;
  if (!volume.open(path)) {
    return "<no volume>";
  }
  bool opened = name != nullptr ? volume.openItemName(name, false) : volume.openItemId(id);
  if (!opened) {
    return "<no member>";
  }
  int32_t size = name != nullptr ? volume.getItemSizeName(name) : volume.getItemSizeId(id);
  std::string bytes(size_t(size), '\0');
  if (!volume.read(uint32_t(size), bytes.data())) {
    return "<short member>";
  }
  return bytes;
}

bool addMember(VolumeRWStream& volume, const char* name, uint8_t compression, uint32_t size,
               const std::string& bytes) {
  return volume.createItemName(name, compression, size) &&
         volume.write(uint32_t(bytes.size()), bytes.data()) && volume.closeItem();
}

}  // namespace

TEST(VolumeWriter, OpeningAMissingFileCreatesAnEmptyVolume) {
  TempFolder folder;
  VolumeRWStream volume;
  ASSERT_TRUE(volume.open(folder.file("new.vol").c_str()));
  EXPECT_EQ(volume.getEntryCount(), 0);
  ASSERT_TRUE(volume.closeVolume());
  EXPECT_EQ(folder.read("new.vol"), "PVOL" + u32(8) + "vols" + u32(0) + "voli" + u32(0));
  EXPECT_FALSE(volume.closeVolume());  // nothing open any more
}

TEST(VolumeWriter, StoredMemberLayout) {
  TempFolder folder;
  VolumeRWStream volume;
  ASSERT_TRUE(volume.create(folder.file("v.vol").c_str()));
  ASSERT_TRUE(volume.createItemId(7, kVolumeStored, 0));
  ASSERT_TRUE(volume.write(5, "abcde"));
  ASSERT_TRUE(volume.closeItem());
  EXPECT_EQ(volume.getDirectoryOffset(), 24u);
  ASSERT_TRUE(volume.closeVolume());
  std::string file = folder.read("v.vol");
  ASSERT_GE(file.size(), 24u + 16u + 17u);
  EXPECT_EQ(file.substr(4, 4), u32(24));
  EXPECT_EQ(file.substr(8, 8), "VBLK" + u32(0x80000005u));
  EXPECT_EQ(file.substr(16, 5), "abcde");
  EXPECT_EQ(file.substr(24, 8), "vols" + u32(0));
  // 17 bytes of "voli": the padding byte of the last block is not written.
  EXPECT_EQ(file.size(), 24u + 8u + 8u + 17u);
  EXPECT_EQ(file.substr(40), volumetest::entryBytes({7, kVolumeNoName, 8, 5, 0}));
}

TEST(VolumeWriter, EveryCompressionRoundTripsWithGrowingAndFixedSizes) {
  TempFolder folder;
  std::string path = folder.file("all.vol");
  std::vector<uint8_t> raw = streamtest::mixedBytes(200000, 8);
  std::string data(raw.begin(), raw.end());
  VolumeRWStream volume;
  ASSERT_TRUE(volume.open(path.c_str()));
  for (uint8_t compression : {kVolumeStored, kVolumeRunLength, kVolumeLzh}) {
    std::string growing = "grow" + std::to_string(compression);
    std::string fixed = "fixed" + std::to_string(compression);
    EXPECT_TRUE(addMember(volume, growing.c_str(), compression, 0, data)) << growing;
    // A compressed member given a fixed size gets that much room for its code.
    uint32_t room =
        compression == kVolumeStored ? uint32_t(data.size()) : uint32_t(data.size() * 2);
    EXPECT_TRUE(addMember(volume, fixed.c_str(), compression, room, data)) << fixed;
  }
  ASSERT_TRUE(volume.closeVolume());
  for (const char* name : {"grow0", "grow1", "grow3", "fixed0"}) {
    EXPECT_TRUE(contentsOf(path.c_str(), name) == data) << name;
  }
  VolumeRStream reader;
  ASSERT_TRUE(reader.open(path.c_str()));
  const VolumeEntry* lzh = reader.findByName("grow3");
  ASSERT_NE(lzh, nullptr);
  EXPECT_EQ(lzh->size, data.size());
  EXPECT_EQ(reader.getStoredSize(*lzh), int64_t(streamtest::lzhEncode(raw).size()));
  EXPECT_EQ(reader.findByName("fixed3")->size, data.size() * 2);  // the size given
}

TEST(VolumeWriter, SameSizeStoredMemberIsRewrittenInPlace) {
  TempFolder folder;
  std::string path = folder.file("v.vol");
  VolumeRWStream volume;
  ASSERT_TRUE(volume.open(path.c_str()));
  ASSERT_TRUE(volume.createItemId(9, kVolumeStored, 4));
  ASSERT_TRUE(volume.write(4, "1234"));
  ASSERT_TRUE(volume.closeItem());
  uint32_t directory = volume.getDirectoryOffset();
  ASSERT_TRUE(volume.createItemId(9, kVolumeStored, 4));
  ASSERT_TRUE(volume.write(4, "abcd"));
  EXPECT_FALSE(volume.write(1, "!"));  // no room past the stored bytes
  ASSERT_TRUE(volume.closeItem());
  EXPECT_EQ(volume.getDirectoryOffset(), directory);
  EXPECT_EQ(volume.findById(9)->blockOffset, 8u);
  ASSERT_TRUE(volume.createItemId(9, kVolumeStored, 5));  // another size: a new block
  ASSERT_TRUE(volume.write(5, "vwxyz"));
  ASSERT_TRUE(volume.closeItem());
  EXPECT_EQ(volume.findById(9)->blockOffset, directory);
  EXPECT_EQ(volume.getEntryCount(), 1);
  ASSERT_TRUE(volume.closeVolume());
  EXPECT_EQ(contentsOf(path.c_str(), nullptr, 9), "vwxyz");
  EXPECT_NE(folder.read("v.vol").find("abcd"), std::string::npos);  // old bytes stay
}

TEST(VolumeWriter, UnknownCompressionIsRefusedAndTheOldMemberStays) {
  TempFolder folder;
  std::string path = folder.file("v.vol");
  VolumeRWStream volume;
  ASSERT_TRUE(volume.open(path.c_str()));
  ASSERT_TRUE(addMember(volume, "keep.dat", kVolumeStored, 0, "kept"));
  EXPECT_FALSE(volume.createItemName("keep.dat", 2, 0));
  EXPECT_FALSE(volume.write(3, "bad"));
  EXPECT_EQ(volume.getEntryCount(), 1);
  ASSERT_TRUE(volume.closeVolume());
  EXPECT_EQ(contentsOf(path.c_str(), "keep.dat"), "kept");
}

TEST(VolumeWriter, CodeThatOutgrowsAFixedSizeIsDroppedNotStoredCut) {
  TempFolder folder;
  std::string path = folder.file("v.vol");
  std::vector<uint8_t> raw = streamtest::randomBytes(5000, 4);
  std::string data(raw.begin(), raw.end());
  VolumeRWStream volume;
  ASSERT_TRUE(volume.open(path.c_str()));
  ASSERT_TRUE(addMember(volume, "m.bin", kVolumeStored, 0, "old"));
  for (uint8_t compression : {kVolumeRunLength, kVolumeLzh}) {
    ASSERT_TRUE(volume.createItemName("m.bin", compression, 100));
    volume.write(uint32_t(data.size()), data.data());
    EXPECT_FALSE(volume.closeItem()) << int(compression);
  }
  ASSERT_TRUE(volume.createItemName("s.bin", kVolumeStored, 3));
  EXPECT_TRUE(volume.write(5, "12345"));  // cut at the block's end
  EXPECT_FALSE(volume.closeItem());
  ASSERT_TRUE(volume.closeVolume());
  EXPECT_EQ(contentsOf(path.c_str(), "m.bin"), "old");
  EXPECT_EQ(contentsOf(path.c_str(), "s.bin"), "<no member>");
}

TEST(VolumeWriter, RemovedMembersLeaveTheCopy) {
  TempFolder folder;
  std::string path = folder.file("v.vol");
  std::string copy = folder.file("copy.vol");
  std::string big(10000, 'q');
  VolumeRWStream volume;
  ASSERT_TRUE(volume.open(path.c_str()));
  ASSERT_TRUE(addMember(volume, "big.dat", kVolumeStored, 0, big));
  ASSERT_TRUE(addMember(volume, "small.dat", kVolumeRunLength, 0, "small"));
  ASSERT_TRUE(volume.createItemId(300, kVolumeLzh, 0));
  ASSERT_TRUE(volume.write(6, "by id!"));
  ASSERT_TRUE(volume.closeItem());
  EXPECT_TRUE(volume.removeName("BIG.DAT"));
  EXPECT_FALSE(volume.removeName("big.dat"));
  EXPECT_FALSE(volume.removeId(301));
  ASSERT_TRUE(volume.closeVolume());

  VolumeRStream reader;
  ASSERT_TRUE(reader.open(path.c_str()));
  EXPECT_EQ(reader.getEntryCount(), 2);
  ASSERT_TRUE(reader.copyTo(copy.c_str()));
  reader.closeVolume();
  EXPECT_LT(folder.read("copy.vol").size(), folder.read("v.vol").size() - 9000);
  EXPECT_EQ(contentsOf(copy.c_str(), "small.dat"), "small");
  EXPECT_EQ(contentsOf(copy.c_str(), nullptr, 300), "by id!");
  EXPECT_EQ(contentsOf(copy.c_str(), "big.dat"), "<no member>");
  VolumeRStream again;
  ASSERT_TRUE(again.open(path.c_str()));
  EXPECT_FALSE(again.copyTo(copy.c_str()));  // the target already holds members
}

TEST(VolumeWriter, ReopenedVolumeKeepsItsMembersAndTakesMore) {
  TempFolder folder;
  std::string path = folder.file("v.vol");
  {
    VolumeRWStream volume;
    ASSERT_TRUE(volume.open(path.c_str()));
    ASSERT_TRUE(addMember(volume, "first.txt", kVolumeLzh, 0, "first member"));
    ASSERT_TRUE(volume.closeVolume());
  }
  {
    VolumeRWStream volume;
    ASSERT_TRUE(volume.open(path.c_str()));
    ASSERT_EQ(volume.getEntryCount(), 1);
    ASSERT_TRUE(volume.openItemName("first.txt", false));
    std::string first(12, '\0');
    ASSERT_TRUE(volume.read(12, first.data()));
    EXPECT_EQ(first, "first member");
    ASSERT_TRUE(addMember(volume, "second.txt", kVolumeStored, 0, "second"));
  }  // the destructor writes the directory
  EXPECT_EQ(contentsOf(path.c_str(), "first.txt"), "first member");
  EXPECT_EQ(contentsOf(path.c_str(), "second.txt"), "second");
}

TEST(VolumeWriter, DamagedOrForeignFilesAreLeftUntouched) {
  TempFolder folder;
  std::string good = "PVOL" + u32(8) + "vols" + u32(0) + "voli" + u32(0);
  for (const std::string& bytes :
       {std::string("not a volume at all"), good.substr(0, 18), "PVOL" + u32(2) + good.substr(8)}) {
    folder.write("bad.vol", bytes);
    VolumeRWStream volume;
    EXPECT_FALSE(volume.open(folder.file("bad.vol").c_str()));
    EXPECT_FALSE(volume.closeVolume());
    EXPECT_EQ(folder.read("bad.vol"), bytes);
  }
}

TEST(VolumeWriter, EveryOneOfManyMembersIsFoundByItsKey) {
  TempFolder folder;
  std::string path = folder.file("many.vol");
  VolumeRWStream volume;
  ASSERT_TRUE(volume.open(path.c_str()));
  for (uint32_t i = 0; i < 300; ++i) {
    uint32_t id = (i * 2654435761u) | 1;
    std::string bytes = std::to_string(i);
    ASSERT_TRUE(volume.createItemId(id, kVolumeStored, 0));
    ASSERT_TRUE(volume.write(uint32_t(bytes.size()), bytes.data()));
    ASSERT_TRUE(volume.closeItem());
    std::string name = (i % 2 ? "Member" : "mEMBER") + std::to_string((i * 7919) % 1000) + ".Dat";
    ASSERT_TRUE(addMember(volume, name.c_str(), kVolumeRunLength, 0, bytes));
  }
  ASSERT_TRUE(volume.closeVolume());
  VolumeRStream reader;
  ASSERT_TRUE(reader.open(path.c_str()));
  EXPECT_EQ(reader.getEntryCount(), 600);
  for (uint32_t i = 0; i < 300; ++i) {
    uint32_t id = (i * 2654435761u) | 1;
    std::string name = "member" + std::to_string((i * 7919) % 1000) + ".DAT";
    ASSERT_TRUE(reader.openItemId(id)) << i;
    EXPECT_EQ(reader.findById(id)->size, std::to_string(i).size());
    ASSERT_TRUE(reader.openItemName(name.c_str(), false)) << name;
    std::string bytes(reader.findByName(name.c_str())->size, '\0');
    ASSERT_TRUE(reader.read(uint32_t(bytes.size()), bytes.data()));
    EXPECT_EQ(bytes, std::to_string(i));
  }
}
