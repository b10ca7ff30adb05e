#include "terrain/TerrainLog.h"

#include <cstdarg>
#include <cstdio>

namespace terrain {
namespace {
TerrainLogSink logSink = nullptr;
}  // namespace

void setTerrainLogSink(TerrainLogSink sink) { logSink = sink; }

void logTerrainError(const char* format, ...) {
  char line[512];
  std::va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof(line), format, args);
  va_end(args);
  if (logSink)
    logSink(line);
  else
    std::fprintf(stderr, "terrain: %s\n", line);
}

}  // namespace terrain
