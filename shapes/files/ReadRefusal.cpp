#include "shapes/files/ReadRefusal.h"

#include <string>

#include "Core/code/AssertLog.h"
#include "Core/code/Persistent.h"

namespace QZ {

int32_t refuseRead(const char* what, const char* why) {
  const std::string reason = why;
  AssertLog::report(AssertLog::Warning, __FILE__, __LINE__,
                    AssertLog::format("%s refused: %s", what, reason.c_str()));
  return Persistent::ReadError;
}

}  // namespace QZ
