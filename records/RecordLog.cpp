#include "records/RecordLog.h"

#include <cstdarg>
#include <cstdio>

namespace records {
namespace {
RecordLogSink logSink = nullptr;
}  // namespace

void setRecordLogSink(RecordLogSink sink) { logSink = sink; }

void logRecordError(const char* format, ...) {
  char line[512];
  std::va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof(line), format, args);
  va_end(args);
  if (logSink)
    logSink(line);
  else
    std::fprintf(stderr, "records: %s\n", line);
}

}  // namespace records
