#pragma once
// A terrain or grid file that was refused goes to the program's log as a
// warning naming the file and the reason.

#include "Core/code/AssertLog.h"

inline void logTerrainRefusal(const char* line) {
  AssertLog::report(AssertLog::Warning, __FILE__, __LINE__, line);
}
