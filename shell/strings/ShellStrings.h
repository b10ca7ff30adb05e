#pragma once
// The shell's texts by number (1 to 356) and the look-ups by role. Every
// look-up copies at most size - 1 characters and a terminator into the
// buffer and returns the number of characters copied; 0 (buffer untouched)
// when the text does not exist or before InitShellStrings.

#include <cstdint>

namespace shell {

inline constexpr int32_t kShellStringCount = 356;

void InitShellStrings();
void ResetShellStrings();  // back to the state before InitShellStrings
bool ShellStringsReady();

int32_t GetShellString(int32_t id, char* buffer, int32_t size);
int32_t GetMissionTypeName(int32_t type, char* buffer, int32_t size);
// Singular below a count of 2, else plural.
int32_t GetAircraftName(int32_t type, char* buffer, int32_t size, int32_t count);
int32_t GetHourName(int32_t hour, char* buffer, int32_t size);
int32_t GetTheatreName(int32_t theatre, char* buffer, int32_t size);
int32_t GetWeatherName(int32_t weather, char* buffer, int32_t size);
// A game action's name by its code (the first is the quit action's).
int32_t GetActionName(uint32_t actionCode, char* buffer, int32_t size);
// Modifier bits 1 Alt, 4 Ctrl, 16 Shift.
int32_t GetModifierName(int32_t modifier, char* buffer, int32_t size);
// A virtual-key code's name, a hat direction's (0x8001-0x8009) or the
// code's low byte as a character.
int32_t GetKeyName(uint32_t keyCode, char* buffer, int32_t size);

}  // namespace shell
