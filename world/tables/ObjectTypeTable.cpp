#include "world/tables/ObjectTypeTable.h"

#include <algorithm>
#include <string>
#include <tuple>

#include "Core/code/AssertLog.h"
#include "platform/File.h"
#include "world/entity/ObjectClass.h"
#include "world/tables/TableFile.h"
#include "world/tables/layouts/ObjectTypeLayout.h"

namespace {

ObjectTypeEntry entryOf(const uint8_t* record, uint32_t fileIndex) {
  const auto& f = kObjectTypeFields;
  ObjectTypeEntry e{};
  e.objectClass = readFieldU32(record, f[kOtClass]);
  e.type = readFieldU32(record, f[kOtType]);
  e.damage = readFieldU32(record, f[kOtDamage]);
  e.dotColor = readFieldU32(record, f[kOtDotColor]);
  for (uint32_t axis = 0; axis < 3; ++axis) {
    e.hitMin[axis] = readFieldF32(record, f[kOtDxNeg + axis]);
    e.hitMax[axis] = readFieldF32(record, f[kOtDxPos + axis]);
    e.shadowMin[axis] = readFieldF32(record, f[kOtShNegX + axis]);
    e.shadowMax[axis] = readFieldF32(record, f[kOtShPosX + axis]);
  }
  e.maxRange = readFieldI32(record, f[kOtMaxRange]);
  e.hiRange = readFieldI32(record, f[kOtHiRange]);
  e.medRange = readFieldI32(record, f[kOtMedRange]);
  e.lowRange = readFieldI32(record, f[kOtLowRange]);
  e.dotRange = readFieldI32(record, f[kOtDotRange]);
  e.maxRangeCopy = e.maxRange;
  e.dist = readFieldI32(record, f[kOtDist]);
  e.multiplier = readFieldI32(record, f[kOtMultiplier]);
  e.shadow = readFieldU32(record, f[kOtShadow]);
  e.flamable = readFieldU32(record, f[kOtFlamable]);
  e.fileIndex = fileIndex;
  return e;
}

}  // namespace

bool ObjectTypeTable::load() { return loadFrom(kFileName); }

bool ObjectTypeTable::loadFrom(const char* fileName) {
  free();
  TableFile file;
  if (!file.open(fileName, kObjectTypeLayout.recordLength)) return false;
  std::vector<ObjectTypeEntry> loaded;
  loaded.reserve(size_t(file.getRecordCount()));
  uint8_t record[kObjectTypeLayout.recordLength];
  for (int32_t i = 0; i < file.getRecordCount(); ++i) {
    if (!file.readRecord(record)) return false;
    loaded.push_back(entryOf(record, uint32_t(i)));
  }
  std::sort(loaded.begin(), loaded.end(), [](const ObjectTypeEntry& a, const ObjectTypeEntry& b) {
    return std::tie(a.objectClass, a.type, a.fileIndex) <
           std::tie(b.objectClass, b.type, b.fileIndex);
  });
  entries_ = std::move(loaded);
  buildFirstIndex();
  return true;
}

void ObjectTypeTable::free() {
  entries_.clear();
  entries_.shrink_to_fit();
  std::fill(std::begin(firstIndex_), std::end(firstIndex_), 0);
  cursor_ = -1;
}

void ObjectTypeTable::buildFirstIndex() {
  std::fill(std::begin(firstIndex_), std::end(firstIndex_), -1);
  for (size_t i = 0; i < entries_.size(); ++i) {
    const uint32_t code = entries_[i].objectClass;
    if (code < kObjectClassCount && firstIndex_[code] < 0) firstIndex_[code] = int32_t(i);
  }
  for (int32_t& first : firstIndex_) first = std::max(first, 0);
}

int32_t ObjectTypeTable::findIndex(uint32_t objectClass, uint32_t type) {
  const size_t start = objectClass < kObjectClassCount ? size_t(firstIndex_[objectClass]) : 0;
  const uint32_t keys[3][2] = {{objectClass, type}, {objectClass, kAny}, {kAny, kAny}};
  for (const auto& key : keys) {
    for (size_t i = start; i < entries_.size(); ++i) {
      if (entries_[i].objectClass == key[0] && entries_[i].type == key[1]) return int32_t(i);
    }
  }
  return -1;
}

const ObjectTypeEntry* ObjectTypeTable::lookup(uint32_t objectClass, uint32_t type) {
  cursor_ = findIndex(objectClass, type);
  return getEntry(cursor_);
}

const ObjectTypeEntry* ObjectTypeTable::getEntry(int32_t index) {
  return index >= 0 && index < getCount() ? &entries_[size_t(index)] : nullptr;
}

int32_t ObjectTypeTable::nextSameKey(int32_t index) {
  // Bounded: the last row, or an index outside the table, has no next row.
  if (index < 0 || index + 1 >= getCount()) return -1;
  const ObjectTypeEntry& a = entries_[size_t(index)];
  const ObjectTypeEntry& b = entries_[size_t(index) + 1];
  return a.objectClass == b.objectClass && a.type == b.type ? index + 1 : -1;
}

float ObjectTypeTable::getDamage(uint32_t objectClass, uint32_t type) {
  const int32_t saved = cursor_;
  const ObjectTypeEntry* entry = lookup(objectClass, type);
  cursor_ = saved;
  return entry ? float(entry->damage) : 0.0f;
}

uint32_t ObjectTypeTable::getShadow(uint32_t objectClass, uint32_t type) {
  const int32_t saved = cursor_;
  const ObjectTypeEntry* entry = lookup(objectClass, type);
  cursor_ = saved;
  return entry ? entry->shadow : 0;
}

bool ObjectTypeTable::dumpCsv(const char* path) {
  std::string text =
      "UInt32,UInt32,UInt32,UInt32,float,float,float,float,float,float,long,long,long,long,long,"
      "long,long,float,float,float,float,float,float,UInt32,UInt32 \r\n"
      "CLASS,TYPE,DAMAGE,DOTCOLOR,DXNEG,DYNEG,DZNEG,DXPOS,DYPOS,DZPOS,MAXRANGE,HIRANGE,MEDRANGE,"
      "LOWRANGE,DOTRANGE,DIST,MULTIPLIER,SHNEGX,SHNEGY,SHNEGZ,SHPOSX,SHPOSY,SHPOSZ,SHADOW,"
      "FLAMABLE \r\n";
  for (const ObjectTypeEntry& e : entries_) {
    text += AssertLog::format(
        "%d,%d,%d,%d,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f,%d,%d,%d,%d,%d,%d,%d,%.2f,%.2f,%.2f,%.2f,%.2f,"
        "%.2f,%d,%d \r\n",
        int(e.objectClass), int(e.type), int(e.damage), int(e.dotColor), e.hitMin[0], e.hitMin[1],
        e.hitMin[2], e.hitMax[0], e.hitMax[1], e.hitMax[2], e.maxRange, e.hiRange, e.medRange,
        e.lowRange, e.dotRange, e.dist, e.multiplier, e.shadowMin[0], e.shadowMin[1],
        e.shadowMin[2], e.shadowMax[0], e.shadowMax[1], e.shadowMax[2], int(e.shadow),
        int(e.flamable));
  }
  return plat::replaceFileAtomically(path, text.data(), text.size());
}
