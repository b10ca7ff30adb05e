// Any bytes as a chunk file: searches by several paths and occurrences
// stay inside the file and never loop.

#include "fuzz/toolbox/FuzzFile.h"
#include "toolbox/chunks/TBChunkFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzFile file("chunks", data, size);
  TBChunkFile chunks;
  if (!chunks.Open(file.path(), "rb")) return 0;
  const char* paths[] = {"ITF:", "ITF:BTN:", "BTN:", "ANM:TAG:"};
  char buffer[16];
  for (int round = 0; round < 64; ++round) {
    const char* path = paths[size ? data[round % size] % 4 : 0];
    const int32_t n = size ? int32_t(data[(round * 7) % size] % 5) - 1 : 0;
    if (chunks.FindChunk(path, n)) chunks.Read(buffer, sizeof buffer);
  }
  return 0;
}
