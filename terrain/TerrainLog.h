#pragma once
// One line on the error output for a terrain or grid file that was refused.

namespace terrain {

void logTerrainError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Sends the lines elsewhere (tests and fuzzers keep them); null: the error output.
using TerrainLogSink = void (*)(const char* line);
void setTerrainLogSink(TerrainLogSink sink);

}  // namespace terrain
