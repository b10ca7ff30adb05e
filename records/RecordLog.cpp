#include "records/RecordLog.h"

#include <cstdarg>
#include <cstdio>

namespace records {

void logRecordError(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::fputs("records: ", stderr);
  std::vfprintf(stderr, format, args);
  std::fputc('\n', stderr);
  va_end(args);
}

}  // namespace records
