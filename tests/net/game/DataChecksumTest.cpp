// The data-consistency value of a player's game files.

#include "Core/code/Checksum.h"
#include "Core/code/ResourceStream.h"
#include "net/GameProtocol.h"
#include "net/checksum/DataChecksum.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Checks the value that stands for a player's data files, first through the names of the file
// slots and then through the block of words the value is computed from. The block holds a checksum
// for each slot, then a word mixed from the player's id, then the checksum of the running program.
// Work is done in a temporary folder, and the resource lookup is reset around it so that files are
// searched for there and not remembered afterwards.
TEST(DataChecksum, SlotsNameTheAircraftTablesOnce) {
  std::set<std::string> names;
  int used = 0;
  for (int slot = 0; slot < kChecksumFileSlots; ++slot) {
    const std::string name = checksumFileName(slot);
    if (name.empty()) continue;
    ++used;
    names.insert(name);
  }
  EXPECT_EQ(used, int(names.size()));
  EXPECT_EQ(checksumFileName(0), "ACUlmara.dat");
  EXPECT_EQ(checksumFileName(3), "ACdamdef.dat");
  EXPECT_EQ(checksumFileName(4), "AC00dam.dat");
  // The distance between slots is not the number in the name: 37 places after "00" comes "2a".
  EXPECT_EQ(checksumFileName(4 + 37), "AC2adam.dat");
  EXPECT_EQ(checksumFileName(kChecksumFileSlots), "");
}

TEST(DataChecksum, TheBlockHoldsTheFilesTheIdAndTheProgram) {
  testsupport::TempFolder folder;
  folder.write("ACUlmara.dat", "aircraft figures");
  testsupport::ScopedCurrentFolder inFolder(folder.path());
  ResourceStream::resetLookup();
  uint32_t block[kConsistencyWords];
  const uint32_t value = computeDataChecksum(7, block);
  EXPECT_EQ(block[0], computeChecksum("aircraft figures", 16));
  // The folder holds just the file of slot 0, and a file that is missing counts as zero.
  for (int slot = 1; slot < kChecksumFileSlots; ++slot) EXPECT_EQ(block[slot], 0u) << slot;
  EXPECT_EQ(block[64], 7u ^ ~GameProtocol::kDataChecksumMix);
  EXPECT_NE(block[65], 0u);  // this test program's own file
  EXPECT_EQ(block[65], checksumExecutable());
  EXPECT_EQ(computeDataChecksum(7), value);
  EXPECT_NE(computeDataChecksum(8), value);
  EXPECT_EQ(computeDataChecksum(-1, block), computeDataChecksum(-1));
  EXPECT_EQ(block[64], 0xFFFFFFFFu ^ ~GameProtocol::kDataChecksumMix);  // sign-extended
  // The new text is also 16 bytes long, so the value can differ only through the content.
  folder.write("ACUlmara.dat", "other figures!!!");
  EXPECT_NE(computeDataChecksum(7), value);
  ResourceStream::resetLookup();
}

}  // namespace
