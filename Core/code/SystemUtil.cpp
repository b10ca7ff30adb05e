#include "Core/code/SystemUtil.h"

#include <cmath>
#include <cstdio>

#include "platform/Sync.h"

int boundedFormatV(char* buffer, size_t size, const char* format, va_list arguments) {
  if (buffer == nullptr || size == 0) return 0;
  const int written = std::vsnprintf(buffer, size, format, arguments);
  if (written < 0) {
    buffer[0] = '\0';
    return 0;
  }
  if (size_t(written) >= size) return int(size - 1);
  return written;
}

int boundedFormat(char* buffer, size_t size, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const int written = boundedFormatV(buffer, size, format, arguments);
  va_end(arguments);
  return written;
}

bool waitForAnyObject(uint32_t* index, uint32_t timeoutMs, uint32_t count,
                      plat::Event* const* events) {
  if (events == nullptr || count == 0) return false;
  const int signalled = plat::waitForAnyEvent(events, count, timeoutMs);
  if (signalled < 0) return false;
  if (index != nullptr) *index = uint32_t(signalled);
  return true;
}

float mHypotF(float x, float y) {
  const double dx = x;
  const double dy = y;
  return float(std::sqrt(dx * dx + dy * dy));
}
