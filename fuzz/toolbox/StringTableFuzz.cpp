// Any bytes as a string-table chunk: loading adds only whole strings, never
// more than it reports.

#include <cstdlib>

#include "fuzz/toolbox/FuzzFile.h"
#include "toolbox/chunks/TBChunkFile.h"
#include "toolbox/strings/TBStringTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzFile file("strings", data, size);
  TBChunkFile chunks;
  if (chunks.Open(file.path(), "rb")) {
    const int added = TBStringTable::LoadChunk(9, chunks, size % 2 ? "TAG:" : nullptr);
    if (TBStringTable::DeleteTable(9) > added) std::abort();
  }
  TBStringTable::FreeAll();
  return 0;
}
