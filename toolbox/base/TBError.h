#pragma once
// The toolkit's one last-error code and its debug-output hook.

#include <cstdint>

// Why the last toolkit operation failed. Only ever set, never cleared by a
// success (but for the bitmap frame readers).
extern int32_t TBLastError;

// The codes of TBLastError; 3, 7 and 9 are never produced.
enum TBErrorCode : int32_t {
  kTBErrorNone = 0,
  kTBErrorNoFileName = 1,
  kTBErrorBadFormat = 2,  // bad file format or a missing chunk
  kTBErrorWrite = 4,
  kTBErrorStringTableFull = 5,
  kTBErrorStringNumberUsed = 6,
  kTBErrorOutOfMemory = 8,
  kTBErrorFrameIndex = 10,
  kTBErrorButtonType = 11,
  kTBErrorInterfaceVersion = 12,
  kTBErrorSoundRangeOverlap = 13,
  kTBErrorMediaOpen = 14,
  kTBErrorNoSoundDevice = 15,
};

// Every diagnostic text of the toolkit and the shell goes here; it prints
// nothing, and callers go on as if it had.
void TBDebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
