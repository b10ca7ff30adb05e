#pragma once
// One line on the error output for a record file or a call that was refused.

namespace records {

void logRecordError(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace records
