#pragma once
// One line on the error output for a record file or a call that was refused.

namespace records {

void logRecordError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Sends the lines elsewhere (a fuzzer keeps them quiet); null: the error output.
using RecordLogSink = void (*)(const char* line);
void setRecordLogSink(RecordLogSink sink);

}  // namespace records
