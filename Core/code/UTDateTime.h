#pragma once
// A date followed by a time of day: two 32-bit words, date first. It travels
// by value between the program and the shell library.

#include "Core/code/UTDate.h"
#include "Core/code/UTTime.h"

#include <cstddef>

class UTDateTime {
 public:
  UTDateTime();  // both words 0

  UTDate date;
  UTTime time;
};

static_assert(sizeof(UTDateTime) == 8, "UTDateTime is two 32-bit words in both binaries");
static_assert(offsetof(UTDateTime, date) == 0 && offsetof(UTDateTime, time) == 4,
              "UTDateTime keeps the date first");
