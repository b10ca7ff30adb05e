/*
 * Runs the resource manager on real files in temporary folders, from the scan of a search path to
 * the release of loaded objects. The manager records names, found loose or inside volumes; a lock
 * picks a type by the name's extension and lets it load the object, and unlocking leaves the
 * object loaded until a purge after its expiry. Names use backslashes and ignore case. Types
 * register by being constructed, so the tests' own types are declared before the manager, which is
 * then destroyed while they still exist. Later tests add volumes, compressed members, name
 * patterns and persistent objects.
 */
#include "Core/code/ResourceManager.h"
#include "Core/code/ResourceType.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "Core/code/FileRStream.h"
#include "Core/code/NameMatch.h"
#include "Core/code/Persistent.h"
#include "Core/code/StreamIO.h"
#include "platform/Clock.h"
#include "tests/core/ResourceFixtures.h"
#include "tests/support/TempFolder.h"

namespace {

// Shared by the tests that install FakeClock; each sets it before use, since an earlier test may
// have moved it.
uint32_t fakeNow = 1000;
uint32_t fakeTick() { return fakeNow; }

// Installs the fake ticks for one scope and takes them out at its end, even when an ASSERT leaves
// the test early.
struct FakeClock {
  FakeClock() { plat::setTickSource(fakeTick); }
  ~FakeClock() { plat::setTickSource(nullptr); }
};

std::string rawText(ResourceObject* r) {
  if (r == nullptr || r->object == nullptr) return "<none>";
  const RawData* data = static_cast<const RawData*>(r->object);
  return std::string(reinterpret_cast<const char*>(data->bytes), data->size);
}

// Counts the objects it makes and destroys.
struct CountingType : ResourceType {
  CountingType() : ResourceType(".cnt") {}
  void* load(StreamIO& stream, uint32_t size) override {
    std::string* text = new std::string(size, '\0');
    // An empty file skips the read and loads as an empty string, which keeps it apart from a
    // failed load, where null is returned.
    if (size > 0 && !stream.read(size, text->data())) {
      delete text;
      return nullptr;
    }
    // Counted only once the read has succeeded, so a failed load leaves the count alone.
    ++live;
    return text;
  }
  // Objects handed to the manager under this extension must be strings made with new, as they end
  // here too.
  void destroy(void* object) override {
    --live;
    delete static_cast<std::string*>(object);
  }
  int live = 0;
};

}  // namespace

// The key packs up to four characters after the last dot, in lower case, with the first in the
// lowest byte and 0xFF in unused places. For "a.dat" the bytes from the lowest are 64 61 74 FF,
// giving 0xFF746164. "abcdef" is cut to "abcd", and a name without an extension gives all 0xFF.
TEST(ResourceType, KeysFromExtensions) {
  struct Case {
    const char* name;
    uint32_t key;
  } cases[] = {
      {"a.dat", 0xFF746164u},       {"A.DAT", 0xFF746164u}, {"x.y.pft", 0xFF746670u},
      {"noext", 0xFFFFFFFFu},       {"dot.", 0xFFFFFFFFu},  {"six.abcdef", 0x64636261u},
      {"dir.d\\f.qz", 0xFFFF7A71u}, {"", 0xFFFFFFFFu},
  };
  for (const Case& c : cases) EXPECT_EQ(ResourceType::keyFromName(c.name), c.key) << c.name;
}

TEST(ResourceType, ChosenByExtensionNewestFirst) {
  ResourceType* raw = ResourceType::find(ResourceType::keyFromName(".dat"));
  ASSERT_NE(raw, nullptr);
  EXPECT_NE(dynamic_cast<ResourceTypeRawData*>(raw), nullptr);
  EXPECT_NE(dynamic_cast<ResourceTypeStaticRawData*>(
                ResourceType::find(ResourceType::keyFromName("x.SDT"))),
            nullptr);
  EXPECT_EQ(raw->getPurgeDelay(), 300000u);
  {
    // Another extension registered in between must not disturb the search for ".dat".
    CountingType later;
    struct Override : ResourceTypeRawData {
      Override() : ResourceTypeRawData(".dat") {}
    } override;
    EXPECT_EQ(ResourceType::find(ResourceType::keyFromName("b.dat")), &override);
  }
  // Leaving the scope unregistered the override, so the earlier type answers again.
  EXPECT_EQ(ResourceType::find(ResourceType::keyFromName("b.dat")), raw);
  EXPECT_EQ(ResourceType::find(ResourceType::keyFromName("b.zzz")), nullptr);
}

TEST(ResourceManager, LooseFilesFromRootsAndSubfolders) {
  testsupport::TempFolder folder;
  // The search path below is relative, so the temporary folder has to be the current one.
  testsupport::ScopedCurrentFolder here(folder.path());
  folder.write("Data/a.dat", "root a");
  folder.write("Data/Multi/a.dat", "multi a");
  folder.write("Data/Multi/Deep/b.DAT", "deep b");
  folder.write("Data/.hidden/c.dat", "hidden");
  folder.write("Other/a.dat", "other a");
  ResourceManager manager;
  // The empty entry between the two semicolons is skipped. Data\Multi is listed as a root of its
  // own besides lying inside Data, so its files are known under two names.
  manager.setSearchPath(".\\Data;;.\\Other;.\\Data\\Multi");

  EXPECT_EQ(rawText(manager.lock("a.dat")), "root a");  // the first root wins
  // A file below a root is named by its path from that root, so this one does not clash with the
  // a.dat directly in Data.
  EXPECT_EQ(rawText(manager.lock("MULTI\\A.Dat")), "multi a");
  EXPECT_EQ(rawText(manager.lock("multi\\deep\\b.dat")), "deep b");
  EXPECT_EQ(rawText(manager.lock("Deep\\b.dat")), "deep b");  // under the second root
  // Folders whose name starts with a dot are left out of the scan.
  EXPECT_EQ(manager.lock(".hidden\\c.dat"), nullptr);
  EXPECT_EQ(manager.lock("missing.dat"), nullptr);
  EXPECT_STREQ(manager.getPath("a.dat"), ".\\Data");
  char path[64];
  EXPECT_STREQ(manager.getFullPath("Multi\\a.dat", path, sizeof path), ".\\Data\\Multi\\a.dat");
  // An unknown name comes back unchanged instead of failing.
  EXPECT_STREQ(manager.getFullPath("unknown.dat", path, sizeof path), "unknown.dat");
  char tiny[8];
  // The path needs 18 characters and a terminator, which 8 bytes cannot hold, so the result is
  // null.
  EXPECT_EQ(manager.getFullPath("Multi\\a.dat", tiny, sizeof tiny), nullptr);  // never cut
}

TEST(ResourceManager, LockCountsAndDelayedRelease) {
  FakeClock clock;
  fakeNow = 5000;
  testsupport::TempFolder folder;
  folder.write("f.cnt", "font");
  CountingType type;
  ResourceManager manager;
  manager.setSearchPath(folder.path().c_str());

  ResourceObject* r = manager.lock("f.cnt");
  ASSERT_NE(r, nullptr);
  // A second lock in another case gives the same record and raises its count without loading
  // again.
  EXPECT_EQ(manager.lock("F.CNT"), r);
  EXPECT_EQ(type.live, 1);  // loaded once
  EXPECT_EQ(r->lockCount, 2);
  manager.unlock(r);
  EXPECT_EQ(r->lockCount, 1);
  EXPECT_EQ(r->unlockedNext, nullptr);  // still locked: not on the unlocked list
  manager.unlock(r, 0);
  EXPECT_EQ(r->lockCount, 0);
  // It is the only entry on the list and its link is still set, so a null link means "not on the
  // list" and not "last".
  EXPECT_NE(r->unlockedNext, nullptr);
  // A delay of 0 does not make the object due at once: the expiry stays at least 300000 ticks
  // after the unlock at 5000.
  EXPECT_GE(plat::tickDiff(r->expiry, 5000 + 300000), 0);
  fakeNow = 6000;
  manager.unlock(r, 10);  // already at 0: nothing changes
  EXPECT_EQ(r->lockCount, 0);

  // Locked again before a purge: still loaded, off the list.
  EXPECT_EQ(manager.lock("f.cnt"), r);
  EXPECT_EQ(type.live, 1);
  EXPECT_EQ(r->unlockedNext, nullptr);

  // A short delay never moves the expiry earlier.
  manager.unlock(r, 5);
  EXPECT_GE(plat::tickDiff(r->expiry, 305000), 0);

  // One tick past 305000. Had the unlock at 6000 started the full delay anew, the expiry would be
  // 306000 and the object would survive this purge.
  fakeNow = 5000 + 300001;
  manager.purge(false);
  EXPECT_EQ(type.live, 0);
  EXPECT_FALSE(r->isLoaded());
  EXPECT_EQ(manager.find("f.cnt"), r);  // known still; a lock loads it again
  EXPECT_EQ(manager.lock("f.cnt"), r);
  EXPECT_EQ(type.live, 1);
}

TEST(ResourceManager, HandlesReleaseThroughTheirManager) {
  testsupport::TempFolder folder;
  folder.write("a.cnt", "A");
  folder.write("b.cnt", "B");
  CountingType type;
  ResourceManager manager;
  manager.setSearchPath(folder.path().c_str());
  // The handle takes over the lock made by the call and adds none. It is given just the resource,
  // so its release has to reach the manager through that.
  Resource<std::string> handle(manager.lock("a.cnt"));
  ASSERT_NE(handle.getObject(), nullptr);
  EXPECT_EQ(*handle.getObject(), "A");
  EXPECT_EQ(handle->size(), 1u);
  ResourceObject* a = handle.getResource();
  handle.assign(manager.lock("b.cnt"));
  // Assigning gives up the lock on the old resource, so the count of a falls to 0 with no explicit
  // unlock.
  EXPECT_EQ(a->lockCount, 0);
  EXPECT_EQ(*handle.getObject(), "B");
  ResourceObject* b = handle.getResource();
  handle.unlock();
  EXPECT_EQ(b->lockCount, 0);
  EXPECT_EQ(handle.getObject(), nullptr);
  handle.release(0);  // empty: nothing
}

TEST(ResourceManager, NoTypeOrFailedLoad) {
  testsupport::TempFolder folder;
  folder.write("plain.txt", "no type");
  folder.write("empty.cnt", "");
  CountingType type;
  ResourceManager manager;
  manager.setSearchPath(folder.path().c_str());
  // The scan records files of any extension; a type is needed only when one is locked.
  ResourceObject* untyped = manager.find("plain.txt");
  ASSERT_NE(untyped, nullptr);
  EXPECT_EQ(manager.lock("plain.txt"), nullptr);
  // A refused lock leaves the count at 0, so the caller owes no unlock.
  EXPECT_EQ(untyped->lockCount, 0);
  ResourceObject* empty = manager.lock("empty.cnt");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->lockCount, 1);
  EXPECT_NE(empty->object, nullptr);  // zero bytes load as an empty text
}

TEST(ResourceManager, RescanKeepsLoadedAndDropsUnloaded) {
  testsupport::TempFolder folder;
  folder.write("One/kept.cnt", "kept");
  folder.write("One/dropped.cnt", "dropped");
  folder.write("Two/new.cnt", "new");
  CountingType type;
  ResourceManager manager;
  testsupport::ScopedCurrentFolder here(folder.path());
  manager.setSearchPath("One");
  ResourceObject* kept = manager.lock("kept.cnt");
  ASSERT_NE(kept, nullptr);
  // With the count at 0 the object stays loaded while its delay runs. Being loaded, not being
  // locked, is what saves the record in the next scan.
  manager.unlock(kept);
  ASSERT_NE(manager.find("dropped.cnt"), nullptr);

  manager.setSearchPath("Two");
  // Records of unloaded resources are dropped by a scan that no longer finds them, so a pointer
  // from an earlier find must not be kept across it.
  EXPECT_EQ(manager.find("dropped.cnt"), nullptr);
  EXPECT_EQ(manager.find("kept.cnt"), kept);
  // Marked alone: the loose-file flag is gone because no file on the new path stands behind the
  // object.
  EXPECT_EQ(kept->flags, uint32_t(ResourceObject::Marked));
  EXPECT_EQ(manager.lock("kept.cnt"), kept);  // loaded: still served
  EXPECT_NE(manager.find("new.cnt"), nullptr);

  manager.setSearchPath("One;Two");  // found again: a loose file once more
  // The scan takes up the existing record again, so pointers to a loaded resource stay good.
  EXPECT_EQ(manager.find("kept.cnt"), kept);
  EXPECT_EQ(kept->flags, uint32_t(ResourceObject::LooseFile));
}

TEST(ResourceManager, DictionaryGrowsAndFindsEveryName) {
  testsupport::TempFolder folder;
  for (int i = 0; i < 2000; ++i) folder.write("f" + std::to_string(i) + ".dat", "x");
  ResourceManager manager;
  EXPECT_EQ(manager.bucketCount(), 1023u);
  manager.setSearchPath(folder.path().c_str());
  // One growth step, from 1023 to 2 * 1023 - 1 = 2045 buckets.
  EXPECT_EQ(manager.bucketCount(), 2045u);
  EXPECT_EQ(manager.resourceCount(), 2000u);
  for (int i = 0; i < 2000; ++i) {
    // Looking up in upper case also checks that names were spread over the new buckets by a hash
    // that ignores case.
    ASSERT_NE(manager.find(("F" + std::to_string(i) + ".DAT").c_str()), nullptr) << i;
  }
}

TEST(ResourceManager, MemoryAndChecksumOfALooseFile) {
  testsupport::TempFolder folder;
  folder.write("nine.dat", "123456789");
  ResourceManager manager;
  manager.setSearchPath(folder.path().c_str());
  const uint8_t* bytes = manager.getResourceMemory("nine.dat");
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(std::memcmp(bytes, "123456789", 9), 0);
  // A second request gives the same address, so the bytes are kept and not read again.
  EXPECT_EQ(manager.getResourceMemory("NINE.dat"), bytes);
  EXPECT_EQ(manager.getResourceMemory("ten.dat"), nullptr);
  uint32_t crc = 0;
  ASSERT_TRUE(manager.getCRC("nine.dat", &crc, 0xFFFFFFFFu));
  // The function returns the running value without the final inversion, which is why the test
  // starts with all bits set and inverts the result itself.
  EXPECT_EQ(~crc, 0xCBF43926u);  // the standard CRC-32 check value
  EXPECT_FALSE(manager.getCRC("ten.dat", &crc, 0));
}

TEST(ResourceManager, ObjectsAddedInMemory) {
  CountingType type;
  ResourceManager manager;
  EXPECT_TRUE(manager.addObject("made.cnt", new std::string("made"), false));
  // Counted by hand: load never ran for this object, but destroy will still subtract one.
  ++type.live;
  ResourceObject* r = manager.find("made.cnt");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->lockCount, 0);
  EXPECT_FALSE(manager.addObject("made.cnt", nullptr, false));   // loaded already
  // Even an object made in memory needs a type for its extension, since the type is what destroys
  // it.
  EXPECT_FALSE(manager.addObject("made.none", nullptr, false));  // no type
  EXPECT_TRUE(manager.addObject("kept.cnt", new std::string("kept"), true));
  ++type.live;
  // The last argument of addObject asks for an initial lock: true gives a count of 1, false gave 0
  // above.
  EXPECT_EQ(manager.find("kept.cnt")->lockCount, 1);
  EXPECT_EQ(*static_cast<std::string*>(manager.findObject("kept.cnt")), "kept");
  manager.unlock(manager.find("kept.cnt"));
}

// An empty list allows any path. Otherwise an entry must match a whole folder name, so "save"
// covers neither "saved" nor "sav"; case and the kind of slash do not matter. "." stands for the
// current folder, which "data" does not include.
TEST(ResourceManager, WritableFolders) {
  struct Case {
    const char* list;
    const char* file;
    bool writable;
  } cases[] = {
      {"", "anywhere/x.ini", true},      {"save", "save\\x.dat", true},
      {"SAVE;data", "Data/x.dat", true}, {"save", "saved\\x.dat", false},
      {"save", "sav\\x.dat", false},     {".", "x.ini", true},
      {"data", "x.ini", false},
  };
  ResourceManager manager;  // captures the current folder
  for (const Case& c : cases)
    EXPECT_EQ(isInWritableDirectory(c.list, c.file), c.writable) << c.file;
  // A path of 1102 characters has to be answered with false and not overrun anything.
  EXPECT_FALSE(isInWritableDirectory("save", (std::string(1100, 'a') + "\\x").c_str()));
}

// ---------------------------------------------------------------------------
// Volumes

namespace {

using resourcefixtures::compressible;
using resourcefixtures::makeVolume;

// Two volumes and loose files with names that clash on purpose: loose.dat exists as a file and in
// old.vol, shared.dat is in both volumes, and oldonly.dat is in old.vol alone. The contents tell
// which copy was served.
struct VolumeFolder {
  VolumeFolder() : here(folder.path()) {
    folder.write("Data/loose.dat", "loose copy");
    folder.write("Data/notvol.dat", "not a volume");
    // EXPECT is used because a fatal ASSERT returns from the function, which a constructor does
    // not allow.
    EXPECT_TRUE(makeVolume(
        folder, "Data/old.vol",
        {{"loose.dat", "old member"}, {"shared.dat", "old shared"}, {"oldonly.dat", "old only"}}));
    EXPECT_TRUE(makeVolume(folder, "Data/new.vol",
                           {{"shared.dat", "new shared"},
                            {"Sub\\rle.dat", compressible(3000, 'r'), "rle"},
                            {"lzh.dat", compressible(5000, 'l'), "lzh"}}));
  }
  // Must stay ahead of the next member, which is initialized from its path; on destruction the
  // current folder is then restored before this one is removed.
  testsupport::TempFolder folder;
  testsupport::ScopedCurrentFolder here;
};

}  // namespace

TEST(ResourceManager, LooseFilesBeatMembersAndNewerVolumesOlder) {
  VolumeFolder v;
  ResourceManager manager;
  manager.setSearchPath(".\\Data");
  ASSERT_TRUE(manager.addVolume("old.vol"));
  // Added last, so its shared.dat takes the place of the one in old.vol.
  ASSERT_TRUE(manager.addVolume("NEW.VOL"));
  EXPECT_FALSE(manager.addVolume("missing.vol"));
  EXPECT_FALSE(manager.addVolume("notvol.dat"));  // a file with a type is no volume

  EXPECT_EQ(rawText(manager.lock("loose.dat")), "loose copy");
  EXPECT_EQ(rawText(manager.lock("shared.dat")), "new shared");
  EXPECT_EQ(rawText(manager.lock("oldonly.dat")), "old only");
  ResourceObject* member = manager.find("shared.dat");
  EXPECT_EQ(member->flags, uint32_t(ResourceObject::VolumeMember));
  EXPECT_EQ(rawText(manager.lock("sub\\RLE.dat")), compressible(3000, 'r'));
  EXPECT_EQ(rawText(manager.lock("lzh.dat")), compressible(5000, 'l'));
  EXPECT_EQ(manager.find("lzh.dat")->flags,
            uint32_t(ResourceObject::VolumeMember | ResourceObject::LZHMember));
}

TEST(ResourceManager, VolumeReferencesAndRemoval) {
  VolumeFolder v;
  ResourceManager manager;
  manager.setSearchPath(".\\Data");
  ASSERT_TRUE(manager.addVolume("old.vol"));
  ASSERT_TRUE(manager.addVolume("old.vol"));
  // Adding the volume twice took two references, so the first removal only gives one back.
  manager.removeVolume("old.vol");
  ASSERT_NE(manager.find("oldonly.dat"), nullptr);  // one reference left

  ResourceObject* kept = manager.lock("shared.dat");
  ASSERT_NE(kept, nullptr);
  ASSERT_NE(kept->object, nullptr);
  manager.removeVolume("old.vol");
  EXPECT_EQ(manager.find("oldonly.dat"), nullptr);  // unloaded: gone
  EXPECT_EQ(manager.find("shared.dat"), kept);      // loaded: kept, marked
  EXPECT_EQ(kept->flags, uint32_t(ResourceObject::Marked));
  // The link to the volume is cleared, so the object that stays behind does not point to a volume
  // that is gone.
  EXPECT_EQ(kept->volume, nullptr);
  EXPECT_EQ(rawText(manager.lock("loose.dat")), "loose copy");
}

// A member fetched as memory is what its users read: a compressed member is
// decoded, never handed out as its code.
TEST(ResourceManager, MemoryOfMembersIsDecoded) {
  VolumeFolder v;
  ResourceManager manager;
  manager.setSearchPath(".\\Data");
  ASSERT_TRUE(manager.addVolume("new.vol"));
  for (const char* name : {"shared.dat", "sub\\rle.dat", "lzh.dat"}) {
    ResourceObject* r = manager.find(name);
    ASSERT_NE(r, nullptr) << name;
    const uint8_t* bytes = manager.getResourceMemory(name);
    ASSERT_NE(bytes, nullptr) << name;
    const std::string expected = std::string(name) == "shared.dat" ? "new shared"
                                 : std::string(name) == "lzh.dat"  ? compressible(5000, 'l')
                                                                   : compressible(3000, 'r');
    // The size in the record is the decoded one, 5000 for lzh.dat, and not the length of its
    // compressed form.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), r->size), expected) << name;
  }
  uint32_t crc = 0;
  EXPECT_TRUE(manager.getCRC("shared.dat", &crc, 0));
}

// A type that reads part of a member, seeks back and reads again: the
// decoder must start again at the member, not at the volume file's start.
TEST(ResourceManager, BackwardSeekInACompressedMemberRestartsAtTheMember) {
  struct Rereading : ResourceType {
    Rereading() : ResourceType(".rrd") {}
    // For a size of 2000 this reads 1000 bytes, returns to position 0 and reads all 2000. A
    // decoder that carried on from its old state, or restarted elsewhere, would give other text.
    void* load(StreamIO& stream, uint32_t size) override {
      std::string first(size / 2, '\0');
      std::string* all = new std::string(size, '\0');
      if (!stream.read(uint32_t(first.size()), first.data()) || !stream.setPosition(0) ||
          !stream.read(size, all->data())) {
        delete all;
        return nullptr;
      }
      return all;
    }
    void destroy(void* object) override { delete static_cast<std::string*>(object); }
  } type;
  testsupport::TempFolder folder;
  testsupport::ScopedCurrentFolder here(folder.path());
  // first.rrd only takes up the front of the volume, so that the two members under test start well
  // away from the beginning of the file.
  ASSERT_TRUE(makeVolume(folder, "Data/v.vol",
                         {{"first.rrd", compressible(900, 'a'), "lzh"},
                          {"second.rrd", compressible(2000, 'b'), "lzh"},
                          {"third.rrd", compressible(1500, 'c'), "rle"}}));
  ResourceManager manager;
  manager.setSearchPath("Data");
  ASSERT_TRUE(manager.addVolume("v.vol"));
  for (const auto& [name, text] : {std::pair{"second.rrd", compressible(2000, 'b')},
                                   std::pair{"third.rrd", compressible(1500, 'c')}}) {
    ResourceObject* r = manager.lock(name);
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->object, nullptr) << name;
    EXPECT_EQ(*static_cast<std::string*>(r->object), text) << name;
    manager.unlock(r);
  }
}

TEST(ResourceManager, NamesByPattern) {
  testsupport::TempFolder folder;
  folder.write("a.dat", "a");
  folder.write("b.pal", "b");
  folder.write("Sub/c.dat", "c");
  ResourceManager manager;
  manager.setSearchPath(folder.path().c_str());
  char name[64];
  // A set, because the order in which the names come is not part of what is tested.
  std::set<std::string> found;
  // Null starts the search and the previous result continues it, until null comes back. The star
  // also matches across a backslash, so "*.DAT" finds the file in Sub.
  for (ResourceObject* r = manager.findMatching("*.DAT", name, sizeof name, nullptr); r != nullptr;
       r = manager.findMatching("*.DAT", name, sizeof name, r)) {
    found.insert(name);
  }
  EXPECT_EQ(found, (std::set<std::string>{"a.dat", "Sub\\c.dat"}));
  NameMatchList list(10, "sub\\*");
  EXPECT_EQ(manager.collectMatching(list), 1);
  EXPECT_STREQ(list.at(0), "Sub\\c.dat");
  // Three names match, but the list has room for one, so collecting stops at 1.
  NameMatchList full(1, "*");
  EXPECT_EQ(manager.collectMatching(full), 1);
}

// A persistent object read through a resource type, as the shape types do.
TEST(ResourceManager, PersistentObjectsThroughAType) {
  struct Part : Persistent::VersionedBase {
    // The descriptor is a local static, built on the first call.
    static Persistent::TaggedClass<Part>& descriptor() {
      static Persistent::TaggedClass<Part> d{"Test::Part", makeTag("PERS")};
      return d;
    }
    const Persistent::AbstractClass* getPersistentClass() const override { return &descriptor(); }
    int32_t read(StreamIO& s, uint32_t, uint32_t) override {
      return s.readU32(&value) ? Persistent::Ok : Persistent::ReadError;
    }
    int32_t write(StreamIO& s, uint32_t, uint32_t) override {
      return s.writeU32(value) ? Persistent::Ok : Persistent::WriteError;
    }
    uint32_t value = 0;
  };
  struct PartType : ResourceType {
    PartType() : ResourceType(".prt") {}
    // The size is not used because the stored object determines what is read. The error code stays
    // here, and the caller sees only the pointer.
    void* load(StreamIO& stream, uint32_t) override {
      int32_t error = 0;
      return Persistent::Base::load(stream, &error);
    }
    void destroy(void* object) override { delete static_cast<Persistent::Base*>(object); }
  } type;
  // Makes sure the class descriptor exists before an object is stored or read back.
  Part::descriptor();
  testsupport::TempFolder folder;
  testsupport::ScopedCurrentFolder here(folder.path());
  Part part;
  part.value = 1941;
  ASSERT_EQ(part.fileStore("loose.prt"), Persistent::Ok);
  ASSERT_TRUE(makeVolume(folder, "Data/p.vol", {{"packed.prt", folder.read("loose.prt"), "lzh"}}));
  // Moved only now, because makeVolume creates the Data folder. The same stored bytes are then
  // read once as a loose file and once out of a compressed member.
  std::filesystem::rename(folder.file("loose.prt"), folder.file("Data/loose.prt"));
  ResourceManager manager;
  manager.setSearchPath("Data");
  ASSERT_TRUE(manager.addVolume("p.vol"));
  for (const char* name : {"loose.prt", "packed.prt"}) {
    // The handle's type must be the one load returned, Persistent::Base, as the object is kept as
    // a void pointer; the step down to Part needs the dynamic_cast.
    Resource<Persistent::Base> handle(manager.lock(name));
    auto* loaded = dynamic_cast<Part*>(handle.getObject());
    ASSERT_NE(loaded, nullptr) << name;
    EXPECT_EQ(loaded->value, 1941u);
    handle.unlock();
  }
}

// A short read used to hand out a record whose tail was never read.
TEST(ResourceType, RawDataShortReadFails) {
  testsupport::TempFolder folder;
  folder.write("three.dat", "abc");
  FileRStream file;
  ASSERT_TRUE(file.open(folder.file("three.dat").c_str()));
  ResourceType* raw = ResourceType::find(ResourceType::keyFromName(".dat"));
  EXPECT_EQ(raw->load(file, 10), nullptr);
  // The failed read may have moved the position, so the file is rewound before the read that fits.
  ASSERT_TRUE(file.setPosition(0));
  void* record = raw->load(file, 3);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(static_cast<RawData*>(record)->bytes), 3), "abc");
  EXPECT_EQ(static_cast<RawData*>(record)->owned, 1u);
  // No manager is involved here, so the record has to be given back to its type by hand.
  raw->destroy(record);
}
