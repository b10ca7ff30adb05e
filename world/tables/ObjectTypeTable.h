#pragma once
// The object type table "OBJDAT.DAT": rows by object class and type, with
// 255 as the wildcard (a class's default row, and the (255, 255) row for
// every class). Several rows may share a class and type: the first is the
// object's own, the next ones describe its parts. Loaded when the start
// room finishes, freed by the quit room, read-only in flight.

#include <cstdint>
#include <vector>

struct ObjectTypeEntry {
  uint32_t objectClass;
  uint32_t type;
  uint32_t damage;
  uint32_t dotColor;
  float hitMin[3];  // hit box, feet, object space
  float hitMax[3];
  int32_t maxRange, hiRange, medRange, lowRange, dotRange;
  int32_t maxRangeCopy;  // a second copy of maxRange
  int32_t dist, multiplier;
  float shadowMin[3];  // shadow box, feet
  float shadowMax[3];
  uint32_t shadow;
  uint32_t flamable;
  uint32_t fileIndex;  // the record's place in the file
};

class ObjectTypeTable {
 public:
  static constexpr uint32_t kAny = 255;
  static constexpr const char* kFileName = "OBJDAT.DAT";

  // Reads "OBJDAT.DAT"; a missing or refused file leaves the table empty.
  static bool load();
  static bool loadFrom(const char* fileName);
  static void free();
  static bool isLoaded() { return !entries_.empty(); }
  static int32_t getCount() { return int32_t(entries_.size()); }

  // The row of (class, type), else the class's default row, else the
  // table's default: -1 when none. findIndex leaves the cursor alone.
  static int32_t findIndex(uint32_t objectClass, uint32_t type);
  static const ObjectTypeEntry* lookup(uint32_t objectClass, uint32_t type);
  static int32_t getCursor() { return cursor_; }
  static const ObjectTypeEntry* getEntry(int32_t index);
  // The row after index when it has the same class and type, else -1.
  static int32_t nextSameKey(int32_t index);
  static float getDamage(uint32_t objectClass, uint32_t type);     // 0 when none
  static uint32_t getShadow(uint32_t objectClass, uint32_t type);  // 0 when none

  // Writes the loaded rows to ".\data\objdat.csv" (a debugging aid).
  static bool dumpCsv(const char* path = ".\\data\\objdat.csv");

 private:
  static void buildFirstIndex();

  static inline std::vector<ObjectTypeEntry> entries_;
  static inline int32_t firstIndex_[23] = {};
  static inline int32_t cursor_ = -1;
};
