#pragma once
// Small system utilities: a bounded formatter, a wait for any of several
// events and a two-float hypotenuse.

#include <cstdarg>
#include <cstddef>
#include <cstdint>

namespace plat {
class Event;
}

// printf rules into at most size - 1 characters, always terminated; returns
// the characters written, or size - 1 when the text was cut (0 for size 0).
int boundedFormat(char* buffer, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
int boundedFormatV(char* buffer, size_t size, const char* format, va_list arguments);

// True with the index of the signalled event; false on time-out or failure.
bool waitForAnyObject(uint32_t* index, uint32_t timeoutMs, uint32_t count,
                      plat::Event* const* events);

// sqrt(x * x + y * y) in double precision.
float mHypotF(float x, float y);
