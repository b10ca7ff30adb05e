#include "Core/code/VolumeMemberSize.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Core/code/AssertLog.h"
#include "Core/code/LZHRStream.h"
#include "Core/code/LZHWStream.h"
#include "Core/code/MemRWStream.h"
#include "Core/code/RLEWStream.h"
#include "Core/code/ResourceManager.h"
#include "Core/code/ResourceStream.h"
#include "Core/code/ResourceType.h"
#include "Core/code/VolumeEntry.h"
#include "Core/code/VolumeRStream.h"
#include "tests/core/StreamTestData.h"
#include "tests/core/VolumeTestFiles.h"
#include "tests/support/TempFolder.h"

using namespace volumetest;
using streamtest::GrowingStream;

namespace {

// The densest code each writer makes: a long run of one byte.
template <typename Writer>
uint32_t storedSizeOfOneLongRun(uint32_t decoded) {
  GrowingStream code;
  Writer writer(&code);
  const std::vector<uint8_t> zeros(decoded, 0);
  EXPECT_TRUE(writer.write(decoded, zeros.data()));
  EXPECT_TRUE(writer.flush());
  return uint32_t(code.bytes.size());
}

struct Claim {
  uint8_t compression;
  uint32_t size;
};

const Claim kHostileClaims[] = {
    {kVolumeLzh, 0xFFFFFFFFu},
    {kVolumeLzh, 64u << 20},
    {kVolumeRunLength, 0xFFFFFFFFu},
    {kVolumeRunLength, 64u << 20},
};

// One member "big.dat" of six bytes of code that claims `claim`.
std::string hostileVolume(const Claim& claim) {
  return volume({block("VBLK", std::string("\xFF\x41\xFF\x42\x00\x00", 6), true)},
                std::string("big.dat\0", 8), {{0, 0, 8, claim.size, claim.compression}});
}

std::string describe(const Claim& claim) {
  return (claim.compression == kVolumeLzh ? "LZH claiming " : "run-length claiming ") +
         std::to_string(claim.size);
}

}  // namespace

// The bound must never refuse a real member: the writers' densest code
// decodes to no more than it allows.
TEST(VolumeMemberSize, TheBoundHoldsForTheDensestCodeTheWritersMake) {
  const uint32_t decoded = 1u << 20;
  EXPECT_LE(decoded, maxDecodedSize(kVolumeLzh, storedSizeOfOneLongRun<LZHWStream>(decoded)));
  EXPECT_LE(decoded, maxDecodedSize(kVolumeRunLength, storedSizeOfOneLongRun<RLEWStream>(decoded)));
  EXPECT_TRUE(memberSizeFits("stored.dat", kVolumeStored, 10, 10));
}

TEST(VolumeMemberSize, TheVolumeReaderRefusesAMemberClaimingMoreThanItsCode) {
  testsupport::TempFolder folder;
  for (const Claim& claim : kHostileClaims) {
    SCOPED_TRACE(describe(claim));
    folder.write("hostile.vol", hostileVolume(claim));
    VolumeRStream volume;
    ASSERT_TRUE(volume.open(folder.file("hostile.vol").c_str()));
    const uint32_t warnings = AssertLog::warningCount();
    EXPECT_FALSE(volume.openItemName("big.dat", false));
    EXPECT_EQ(AssertLog::warningCount(), warnings + 1);
    EXPECT_EQ(volume.getItemStreamName("big.dat", false), nullptr);
    // Compacting copies every member whole: this one cannot be, and nothing
    // is sized from its claim.
    std::filesystem::remove(folder.file("copy.vol"));
    EXPECT_FALSE(volume.copyTo(folder.file("copy.vol").c_str()));
  }
}

TEST(VolumeMemberSize, TheResourceManagerRefusesItBeforeAllocating) {
  testsupport::TempFolder folder;
  for (const Claim& claim : kHostileClaims) {
    SCOPED_TRACE(describe(claim));
    folder.write("hostile.vol", hostileVolume(claim));
    ResourceManager manager;
    manager.setSearchPath(folder.path().c_str());
    ASSERT_TRUE(manager.addVolume("hostile.vol"));
    const uint32_t warnings = AssertLog::warningCount();
    EXPECT_EQ(manager.getResourceMemory("big.dat"), nullptr);
    EXPECT_EQ(AssertLog::warningCount(), warnings + 1);
    ResourceObject* locked = manager.lock("big.dat");
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->object, nullptr);
    manager.unlock(locked);
    // The refusal, and the manager's own line for a load that failed.
    EXPECT_GE(AssertLog::warningCount(), warnings + 2);
  }
}

TEST(VolumeMemberSize, TheResourceStreamRefusesToOpenIt) {
  testsupport::TempFolder folder;
  testsupport::ScopedCurrentFolder here(folder.path());
  ResourceStream::resetLookup();
  for (const Claim& claim : kHostileClaims) {
    SCOPED_TRACE(describe(claim));
    folder.write("hostile.vol", hostileVolume(claim));
    ASSERT_TRUE(ResourceStream::openVolume(0, "hostile.vol"));
    ResourceStream stream;
    EXPECT_FALSE(stream.open("big.dat"));
    EXPECT_EQ(stream.checksumFile("big.dat"), 0u);
    ResourceStream::closeVolume(0);
  }
  ResourceStream::resetLookup();
}

// The decoder stops as soon as its code is spent instead of decoding the
// zero bits it is fed after the end.
TEST(VolumeMemberSize, TheLzhReaderStopsWhenItsCodeIsSpent) {
  const uint8_t code[] = {0xFF, 0x41, 0xFF, 0x42};
  MemRWStream source;
  source.attachReadOnly(sizeof code, code);
  LZHRStream decoder(&source);
  std::vector<uint8_t> buffer(1u << 20);
  EXPECT_FALSE(decoder.read(uint32_t(buffer.size()), buffer.data()));
  EXPECT_EQ(decoder.getStatus(), StreamIO::EndOfStream);
  EXPECT_LE(decoder.getPosition(), maxDecodedSize(kVolumeLzh, sizeof code));
}

// The raw-data type reads a claimed size in pieces: a size the stream cannot
// give fails at the stream's end, and a memory stream's bytes are used in
// place only when they are all there.
TEST(VolumeMemberSize, TheRawDataTypeTakesNoSizeTheStreamCannotGive) {
  ResourceType* raw = ResourceType::find(ResourceType::keyFromName(".dat"));
  ASSERT_NE(raw, nullptr);
  const uint8_t bytes[] = {'a', 'b', 'c'};
  for (uint32_t claimed : {4u, 64u << 20, 0xFFFFFFFFu}) {
    SCOPED_TRACE(claimed);
    MemRWStream memory;
    memory.attachReadOnly(sizeof bytes, bytes);
    EXPECT_EQ(raw->load(memory, claimed), nullptr);
    const uint8_t code[] = {0xFF, 0x41, 0xFF, 0x42};
    MemRWStream source;
    source.attachReadOnly(sizeof code, code);
    LZHRStream decoder(&source);
    EXPECT_EQ(raw->load(decoder, claimed), nullptr);
  }
  // A size read in several growing steps comes back whole.
  GrowingStream big;
  std::vector<uint8_t> pattern(200 * 1024 + 7);
  for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = uint8_t(i * 7 + i / 251);
  ASSERT_TRUE(big.write(uint32_t(pattern.size()), pattern.data()));
  ASSERT_TRUE(big.setPosition(0));
  EXPECT_EQ(raw->load(big, uint32_t(pattern.size()) + 1), nullptr);
  ASSERT_TRUE(big.setPosition(0));
  void* copied = raw->load(big, uint32_t(pattern.size()));
  ASSERT_NE(copied, nullptr);
  const RawData* copy = static_cast<RawData*>(copied);
  EXPECT_EQ(std::vector<uint8_t>(copy->bytes, copy->bytes + copy->size), pattern);
  raw->destroy(copied);

  MemRWStream memory;
  memory.attachReadOnly(sizeof bytes, bytes);
  void* record = raw->load(memory, 3);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(static_cast<RawData*>(record)->bytes, bytes);
  raw->destroy(record);
}
