#include "aircraft/specs/TableRecord.h"

#include "records/RecordLog.h"
#include "world/tables/TableFile.h"

namespace aircraft {

bool readTableRecord(const char* fileName, int32_t length, int32_t index, uint8_t* out) {
  TableFile file;
  if (!file.open(fileName, length)) {
    records::logRecordError("table file \"%s\" has no records of %d bytes", fileName, int(length));
    return false;
  }
  if (index < 0 || index >= file.getRecordCount()) {
    records::logRecordError("table file \"%s\" has no record %d", fileName, int(index));
    return false;
  }
  for (int32_t i = 0; i <= index; ++i) {
    if (!file.readRecord(out)) {
      records::logRecordError("table file \"%s\": record %d is cut short", fileName, int(i));
      return false;
    }
  }
  return true;
}

}  // namespace aircraft
