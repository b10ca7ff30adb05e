/*
 * Exercises the resource cache with a tiny persistent class that counts its live objects. The
 * fixture stores shapes as files in a temporary game folder, and acquire loads them or returns the
 * object already cached. Releases are followed both at once and after a delay, with a fake clock
 * that the tests move by hand. The cache is global, so the fixture flushes it before and after
 * each test, and the live count shows whether objects were really destroyed.
 */
#include "Core/code/ResourceCache.h"

#include <gtest/gtest.h>

#include <string>

#include "Core/code/Persistent.h"
#include "Core/code/ResourceStream.h"
#include "Core/code/StreamIO.h"
#include "platform/Clock.h"
#include "platform/Path.h"
#include "platform/Settings.h"
#include "tests/support/TempFolder.h"

namespace {

int liveShapes = 0;

class CachedShape : public Persistent::VersionedBase {
 public:
  CachedShape() { ++liveShapes; }
  ~CachedShape() override { --liveShapes; }
  static Persistent::TaggedClass<CachedShape> descriptor;
  const Persistent::AbstractClass* getPersistentClass() const override { return &descriptor; }
  int32_t read(StreamIO& s, uint32_t, uint32_t) override {
    return s.readU32(&id) ? Persistent::Ok : Persistent::ReadError;
  }
  int32_t write(StreamIO& s, uint32_t, uint32_t) override {
    return s.writeU32(id) ? Persistent::Ok : Persistent::WriteError;
  }
  uint32_t id = 0;
};
Persistent::TaggedClass<CachedShape> CachedShape::descriptor{"Test::CachedShape", makeTag("PERS")};

// Global because the clock takes a plain function, which has no fixture to read the time from.
uint32_t fakeNow = 0;
uint32_t fakeTick() { return fakeNow; }

// A game folder whose Data folder holds shapes, and an empty cache.
struct Cache {
  Cache() : here(game.path()) {
    plat::setSettingsFile(settings.file("settings.ini"));
    ResourceStream::resetLookup();
    plat::setTickSource(fakeTick);
    fakeNow = 100;
    ResourceCache::flush();
    // Zeroed after the flush, since any shapes destroyed there lower the count.
    liveShapes = 0;
  }
  ~Cache() {
    ResourceCache::flush();
    plat::setTickSource(nullptr);
    ResourceStream::resetLookup();
    plat::setSettingsFile("");
  }
  void shape(const std::string& name, uint32_t id) {
    CachedShape s;
    s.id = id;
    ASSERT_TRUE(plat::makeFolder("Data"));
    ASSERT_EQ(s.fileStore(("Data/" + name).c_str()), Persistent::Ok);
  }
  static uint32_t idOf(void* object) {
    // Goes from void to the common base first and then checks the real type. A null or foreign
    // object gives 0, so tests store ids other than 0.
    auto* s = dynamic_cast<CachedShape*>(static_cast<Persistent::Base*>(object));
    return s != nullptr ? s->id : 0;
  }
  testsupport::TempFolder game;
  testsupport::TempFolder settings;
  // Declared after the game folder, whose path it needs at construction, and destroyed before it,
  // so the folder is no longer current when it is deleted.
  testsupport::ScopedCurrentFolder here;
};

}  // namespace

TEST(Cache, AcquiredTwiceLoadsOnce) {
  Cache c;
  c.shape("plane.qzs", 7);
  void* first = ResourceCache::acquire(ResourceCache::Shape, "shapes\\plane.qzs");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Cache::idOf(first), 7u);
  // The folder and the case of the name do not matter: both spellings reach one entry.
  EXPECT_EQ(ResourceCache::acquire(ResourceCache::Shape, "PLANE.QZS"), first);
  EXPECT_EQ(liveShapes, 1);  // one object: the writer's copy is gone
  ASSERT_NE(ResourceCache::find("plane.qzs"), nullptr);
  EXPECT_EQ(ResourceCache::find("plane.qzs")->referenceCount, 2);
  EXPECT_EQ(ResourceCache::loadedCount(), 1u);

  // Two acquires need two releases. The first lowers the count to 1 and returns null; the second
  // removes the entry and hands the object over.
  EXPECT_EQ(ResourceCache::release("plane.qzs"), nullptr);
  void* last = ResourceCache::release("plane.qzs");
  EXPECT_EQ(last, first);  // the caller destroys it
  delete static_cast<Persistent::Base*>(last);
  EXPECT_EQ(ResourceCache::find("plane.qzs"), nullptr);
  EXPECT_EQ(ResourceCache::release("plane.qzs"), nullptr);  // not cached: nothing
}

TEST(Cache, MissingFilesCacheNothing) {
  Cache c;
  EXPECT_EQ(ResourceCache::acquire(ResourceCache::Shape, "none.qzs"), nullptr);
  EXPECT_EQ(ResourceCache::loadedCount(), 0u);
  EXPECT_EQ(ResourceCache::entryCount(), 0u);
  c.game.write("Data/pic.pbm", "bitmap");
  // The file exists, so the null comes from the resource type and not from a missing file.
  EXPECT_EQ(ResourceCache::acquire(ResourceCache::Bitmap, "pic.pbm"),
            nullptr);  // no bitmap loader yet
}

TEST(Cache, DeferredReleaseKeepsTheObjectForTenSeconds) {
  Cache c;
  c.shape("a.qzs", 1);
  c.shape("b.qzs", 2);
  c.shape("c.qzs", 3);
  void* a = ResourceCache::acquire(ResourceCache::Shape, "a.qzs");
  ASSERT_NE(ResourceCache::acquire(ResourceCache::Shape, "b.qzs"), nullptr);
  ASSERT_NE(ResourceCache::acquire(ResourceCache::Shape, "c.qzs"), nullptr);
  ResourceCache::releaseDeferred("a.qzs");
  ResourceCache::releaseDeferred("b.qzs");
  ResourceCache::releaseDeferred("c.qzs");
  // Released at tick 100, the entries are still there at 10099 and gone at 10101.
  fakeNow += 9999;
  ResourceCache::purgeExpired();
  EXPECT_EQ(ResourceCache::entryCount(), 3u);
  EXPECT_EQ(ResourceCache::acquire(ResourceCache::Shape, "a.qzs"), a);  // wanted again in time
  // Acquiring the object again cancels its expiry, which is why it survives the next purge.
  EXPECT_EQ(ResourceCache::find("a.qzs")->expiryPending, 0u);
  fakeNow += 2;
  ResourceCache::purgeExpired();  // b and c, side by side, both go in one pass
  EXPECT_EQ(ResourceCache::entryCount(), 1u);
  EXPECT_EQ(liveShapes, 1);
  EXPECT_NE(ResourceCache::find("a.qzs"), nullptr);
  ResourceCache::flush();
  EXPECT_EQ(liveShapes, 0);
  EXPECT_EQ(ResourceCache::loadedCount(), 0u);
}

TEST(Cache, ExpiryAcrossAWrapOfTheTick) {
  Cache c;
  c.shape("w.qzs", 1);
  // This is 4096 ticks short of the wrap, so ten seconds later the tick reads 5904. Comparing the
  // two values directly would take the entry for expired at once.
  fakeNow = 0xFFFFF000u;
  ASSERT_NE(ResourceCache::acquire(ResourceCache::Shape, "w.qzs"), nullptr);
  ResourceCache::releaseDeferred("w.qzs");
  ResourceCache::purgeExpired();
  EXPECT_NE(ResourceCache::find("w.qzs"), nullptr);  // expires after the wrap, not at once
  fakeNow += 10001;
  ResourceCache::purgeExpired();
  EXPECT_EQ(ResourceCache::find("w.qzs"), nullptr);
}

TEST(Cache, MaterialListsFallBackToTheFirstSet) {
  Cache c;
  // The seventh and eighth characters hold the set number: 03plan03.qml is missing, so
  // 03plan00.qml is opened instead.
  c.shape("03plan00.qml", 30);
  void* list = ResourceCache::acquire(ResourceCache::MaterialList, "03plan03.qml");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Cache::idOf(list), 30u);
  EXPECT_NE(ResourceCache::find("03plan00.qml"), nullptr);  // cached under the name opened
  EXPECT_EQ(ResourceCache::find("03plan03.qml"), nullptr);
  EXPECT_EQ(ResourceCache::acquire(ResourceCache::MaterialList, "03plan03.qml"), list);
  EXPECT_EQ(ResourceCache::find("03plan00.qml")->referenceCount, 2);
  // Names too short for the seventh and eighth characters are left alone.
  EXPECT_EQ(ResourceCache::acquire(ResourceCache::MaterialList, "03a.q"), nullptr);
  EXPECT_EQ(ResourceCache::acquire(ResourceCache::Shape, "03plan03.qml"), nullptr);  // lists only
}

// Names used to be cut to 15 characters, so two long names sharing their
// first 15 were taken for one.
TEST(Cache, LongNamesAreRefusedNotCut) {
  Cache c;
  // Exactly 15 characters, the longest name accepted; the other one has the same first 15
  // characters as the name looked up below.
  c.shape("fifteen_chars.q", 15);
  c.shape("longer_than_15_a.qzs", 1);
  EXPECT_NE(ResourceCache::acquire(ResourceCache::Shape, "fifteen_chars.q"), nullptr);
  EXPECT_EQ(ResourceCache::acquire(ResourceCache::Shape, "longer_than_15_a.qzs"), nullptr);
  EXPECT_EQ(ResourceCache::find("longer_than_15_"), nullptr);
  EXPECT_FALSE(ResourceCache::add(ResourceCache::Shape, "longer_than_15_b.qzs", nullptr));
  EXPECT_EQ(ResourceCache::entryCount(), 1u);
}

TEST(Cache, ListsStaySortedWithoutRegardToCase) {
  Cache c;
  // The cache stores only the addresses, so plain local integers will do as objects.
  int dummy[4];
  const char* names[] = {"Delta.dat", "alpha.dat", "Charlie.dat", "bravo.dat"};
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(ResourceCache::add(0, names[i], &dummy[i]));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ResourceCache::get(names[i], false), &dummy[i]) << names[i];
  // Passing true takes a reference, which raises the count from the 1 that add gave to 2; false
  // only looks.
  EXPECT_EQ(ResourceCache::get("ALPHA.DAT", true), &dummy[1]);
  EXPECT_EQ(ResourceCache::find("alpha.dat")->referenceCount, 2);
  EXPECT_EQ(ResourceCache::get("echo.dat", false), nullptr);
  // Emptied by hand because the fixture's flush runs after the local array is gone. The second
  // entry needs two releases, hence the inner loop.
  for (const char* name : names) {
    while (ResourceCache::find(name) != nullptr) ResourceCache::release(name);
  }
}
