#pragma once
// The first names of generated pilots, and the draw that gives each new
// pilot one no pilot generated since the library was loaded carries (until
// all have been given, when the names start over).

#include <cstddef>
#include <cstdint>

namespace squads {

inline constexpr uint32_t kFirstNameCount = 44;

extern const char* const kFirstNameSource;  // a name a line, '#' lines are comments

const char* FirstName(uint32_t index);  // "" from kFirstNameCount on
// Writes a first name not given before into `destination` (cut to fit).
void UniqueFirstName(char* destination, size_t size);
void ForgetGivenNames();

}  // namespace squads
