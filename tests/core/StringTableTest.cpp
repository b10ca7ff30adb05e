/*
 * Checks a string pool that keeps one copy of a text and hands out its pointer, so that equal
 * names can be compared by address. The boolean given to insert and find picks the comparison for
 * that call: false folds ASCII case, true wants the same bytes. The tests follow a pointer from
 * insert through later lookups, table growth and a refused allocation, and expect it to stay the
 * same. The last test checks how a chunk allocator packs its blocks, counting heap calls with
 * HeapSpy.
 */
#include "Core/code/ChunkAllocator.h"
#include "Core/code/StringTable.h"

#include "tests/core/HeapSpy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Each step doubles the hash and xors in the square of the lower-cased signed byte. For E9 74 E9
// that is 529, then 1058 ^ 13456 = 12466, then 24932 ^ 529 = 25461. Reading E9 as 233 would change
// the result.
TEST(StringTable, HashFoldsCaseAndTakesBytesAsSigned) {
  struct Case {
    const char* text;
    uint32_t hash;
  } cases[] = {
      {"", 0},       {"ab", 27654},  // 97*97 = 9409, then 98*98 ^ 9409*2
      {"AB", 27654}, {"Ship.DTS", 1421897}, {"\xE9t\xE9", 25461},  // 0xE9 counts as -23
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringTable::hash(c.text), c.hash) << c.text;
  }
}

TEST(StringTable, CaseInsensitiveInsertHandsOutTheFirstSpelling) {
  StringTable table;
  const char* first = table.insert("Terrain.Vol", false);
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first, "Terrain.Vol");
  EXPECT_EQ(table.insert("TERRAIN.VOL", false), first);
  EXPECT_EQ(table.insert("terrain.vol", false), first);
  EXPECT_EQ(table.find("tErRaIn.VoL", false), first);
  EXPECT_EQ(table.count(), 1u);

  const char* text = "Terrain.Vol";
  EXPECT_NE(table.insert(text, false), text);  // a pooled copy, not the caller's text

  // Exact case: another spelling is another entry; the same spelling is not.
  const char* exact = table.insert("TERRAIN.VOL", true);
  EXPECT_NE(exact, first);
  EXPECT_STREQ(exact, "TERRAIN.VOL");
  EXPECT_EQ(table.insert("TERRAIN.VOL", true), exact);
  EXPECT_EQ(table.find("Terrain.Vol", true), first);
  // Neither stored spelling has these exact bytes, though a case-insensitive lookup would succeed.
  EXPECT_EQ(table.find("terrain.vol", true), nullptr);
  EXPECT_EQ(table.count(), 2u);
}

TEST(StringTable, OnlyAsciiLettersFoldAndAbsentNamesAreNotFound) {
  StringTable table;
  EXPECT_EQ(table.find("missing", false), nullptr);
  const char* accented = table.insert("\xE9t\xE9", false);
  // E9 and C9 are the same letter in Latin-1, yet they must make two entries.
  EXPECT_NE(table.insert("\xC9t\xC9", false), accented);  // bytes above 127 are not letters here
  EXPECT_EQ(table.find("a-b", false), nullptr);
  const char* dash = table.insert("a-b", false);
  EXPECT_EQ(table.find("A-B", false), dash);
  EXPECT_EQ(table.find("A_B", false), nullptr);
  EXPECT_EQ(table.insert(nullptr, false), nullptr);
  EXPECT_EQ(table.find(nullptr, false), nullptr);
}

TEST(StringTable, EmptyTextIsStoredLikeAnyOther) {
  StringTable table;
  const char* empty = table.insert("", false);
  ASSERT_NE(empty, nullptr);
  EXPECT_STREQ(empty, "");
  // The entry was made with folding and is found by exact case: the flag belongs to the call, not
  // to the entry.
  EXPECT_EQ(table.insert("", true), empty);
  EXPECT_EQ(table.find("", false), empty);
}

// The table grows when entries pass twice the buckets, to four times the buckets less one: 58
// entries still fit 29 buckets, the 59th gives 4*29-1 = 115, and the 231st gives 4*115-1 = 459.
// Rows add to the same table, so they must stay in rising order.
TEST(StringTable, GrowsAt59EntriesAndEveryPointerStaysValid) {
  StringTable table;
  std::vector<std::string> names;
  std::vector<const char*> pooled;
  struct Growth {
    size_t entries, buckets;
  } growths[] = {{58, 29}, {59, 115}, {230, 115}, {231, 459}, {919, 1835}, {3671, 7339}};
  for (const Growth& g : growths) {
    while (names.size() < g.entries) {
      names.push_back("sound_" + std::to_string(names.size()) + ".WAV");
      pooled.push_back(table.insert(names.back().c_str(), false));
      ASSERT_NE(pooled.back(), nullptr);
    }
    EXPECT_EQ(table.count(), g.entries);
    EXPECT_EQ(table.bucketCount(), g.buckets) << "after " << g.entries << " entries";
  }
  for (size_t i = 0; i < names.size(); ++i) {
    ASSERT_STREQ(pooled[i], names[i].c_str());
    std::string lower = names[i];
    // The cast matters because std::tolower is undefined for negative values other than EOF.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ASSERT_EQ(table.find(lower.c_str(), false), pooled[i]) << names[i];
    ASSERT_EQ(table.insert(names[i].c_str(), true), pooled[i]);
  }
  EXPECT_EQ(table.count(), names.size());
}

// Two spellings entered with exact case share a chain; a growth must not
// change which of them a case-insensitive lookup returns.
TEST(StringTable, CaseInsensitiveIdentitySurvivesAGrowth) {
  StringTable table;
  const char* first = table.insert("Alpha.dat", true);
  const char* second = table.insert("ALPHA.DAT", true);
  ASSERT_NE(first, second);
  ASSERT_EQ(table.find("alpha.dat", false), first);
  // Two entries are already in, so 57 fillers bring the count to 59 and cause the first growth.
  for (int i = 0; table.bucketCount() < 115; ++i) {
    ASSERT_NE(table.insert(("filler" + std::to_string(i)).c_str(), false), nullptr);
  }
  // A rehash that reversed the chain would return the second spelling here.
  EXPECT_EQ(table.find("alpha.dat", false), first);
  EXPECT_EQ(table.insert("ALPHA.dat", false), first);
}

TEST(StringTable, TextLongerThanAChunkIsServed) {
  StringTable table;
  const std::string longName(40000, 'x');
  const char* before = table.insert("before", false);
  const char* pooled = table.insert(longName.c_str(), false);
  ASSERT_NE(pooled, nullptr);
  EXPECT_EQ(std::string(pooled), longName);
  const char* after = table.insert("after", false);
  EXPECT_STREQ(before, "before");
  EXPECT_STREQ(after, "after");
  EXPECT_EQ(table.find(std::string(40000, 'X').c_str(), false), pooled);
}

TEST(StringTable, FailedAllocationGivesNullAndLeavesTheTableUsable) {
  StringTable table;
  const char* kept = table.insert("kept", false);
  {
    // The inner block limits the spy to the refused insert; the checks after it run without it.
    HeapSpy heap;
    heap.failFromNowOn();
    const std::string big(20000, 'b');  // needs a chunk of its own, which the heap refuses
    EXPECT_EQ(table.insert(big.c_str(), false), nullptr);
  }
  EXPECT_EQ(table.find("KEPT", false), kept);
  EXPECT_NE(table.insert("later", false), nullptr);
}

TEST(StringTable, GlobalTableIsOneTable) {
  const char* a = StringTable::global().insert("GlobalName.Test", false);
  EXPECT_EQ(StringTable::global().find("globalname.test", false), a);
  EXPECT_EQ(&StringTable::global(), &StringTable::global());
}

TEST(ChunkAllocator, BumpsWithinAChunkAndStartsANewOneInFront) {
  // The spy comes before the allocator because the constructor already takes the first chunk,
  // which the count of 2 includes.
  HeapSpy heap;
  ChunkAllocator chunks(64);
  EXPECT_EQ(heap.newBlocks, 2);  // the chunk record and its data
  char* a = static_cast<char*>(chunks.allocate(5));
  char* b = static_cast<char*>(chunks.allocate(8));
  EXPECT_EQ(b - a, static_cast<std::ptrdiff_t>(sizeof(void*)));  // 5 rounded up to a pointer
  EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % alignof(void*), 0u);
  EXPECT_NE(chunks.allocate(48), nullptr);  // exactly fills the chunk (5->8, 8, 48)
  EXPECT_EQ(heap.newBlocks, 2);
  // All 64 bytes are used (8+8+48), so even one byte needs a second record and data block.
  EXPECT_NE(chunks.allocate(1), nullptr);
  EXPECT_EQ(heap.newBlocks, 4);
  chunks.freeAll();
  EXPECT_EQ(heap.frees, 4);
}

}  // namespace
