#pragma once
// Reads record `index` of a table file whole. A missing file, a record length
// other than `length` or an index beyond the file's records is refused with
// one log line naming the file, so no caller works on a record of zeros.

#include <cstdint>

namespace aircraft {

bool readTableRecord(const char* fileName, int32_t length, int32_t index, uint8_t* out);

}  // namespace aircraft
