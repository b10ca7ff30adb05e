#include "toolbox/base/TBError.h"

int32_t TBLastError = 0;

void TBDebugPrintf(const char*, ...) {}
