#include "shell/strings/ShellStrings.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/KeyCodes.h"
#include "services/input/InputCodes.h"
#include "services/input/PlayerActions.h"
#include "shell/strings/ShellStringText.h"

namespace shell {

namespace {

constexpr uint32_t kFirstActionCode = io::gameEvent(act::kQuit);
constexpr int32_t kLastActionIndex = 312;

constexpr int32_t kFirstMissionTypeId = 2;
constexpr int32_t kFirstAircraftId = 17;
constexpr int32_t kFirstAircraftPluralId = 65;
constexpr int32_t kFirstHourId = 113;
constexpr int32_t kFirstTheatreId = 320;
constexpr int32_t kAltId = 235, kCtrlId = 236, kShiftId = 237;
constexpr int32_t kKeypadWordId = 257;
constexpr int32_t kNavigationKeyIdOffset = 214;  // Space (32) .. Down (40)
constexpr int32_t kFirstHatId = 264;             // hat directions 0x8001 ..

struct Table {
  bool ready = false;
  int32_t idOffset = 0;
  std::array<std::string, kShellStringCount + 1> texts;
  std::array<bool, kShellStringCount + 1> present{};
};

Table& table() {
  static Table t;
  return t;
}

std::string unescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      const char next = text[++i];
      out += next == 'n' ? '\n' : next;
    } else {
      out += text[i];
    }
  }
  return out;
}

void parse(Table& t) {
  std::string_view source = kShellStringSource;
  while (!source.empty()) {
    const size_t end = source.find('\n');
    std::string_view line = source.substr(0, end);
    source = end == std::string_view::npos ? std::string_view() : source.substr(end + 1);
    const size_t tab = line.find('\t');
    if (line.empty() || line[0] == '#' || tab == std::string_view::npos) continue;
    int32_t id = 0;
    for (char c : line.substr(0, tab)) id = c >= '0' && c <= '9' ? id * 10 + (c - '0') : -1;
    if (id < 1 || id > kShellStringCount) continue;
    t.texts[size_t(id)] = unescape(line.substr(tab + 1));
    t.present[size_t(id)] = true;
  }
}

int32_t copyOut(std::string_view text, char* buffer, int32_t size) {
  if (!buffer || size <= 0) return 0;
  const size_t n = std::min(text.size(), size_t(size - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return int32_t(n);
}

template <typename... Args>
int32_t format(char* buffer, int32_t size, const char* pattern, Args... args) {
  if (!buffer || size <= 0) return 0;
  std::snprintf(buffer, size_t(size), pattern, args...);
  return int32_t(std::strlen(buffer));
}

// String ids of the game actions by index; 0 where an index has no name.
constexpr std::array<int16_t, kLastActionIndex + 1> makeActionIds() {
  std::array<int16_t, kLastActionIndex + 1> ids{};
  struct Entry {
    int16_t index, id;
  };
  constexpr Entry entries[] = {
      {0, 222},   {1, 223},   {2, 226},   {3, 215},   {4, 216},   {5, 228},   {6, 217},
      {13, 224},  {14, 206},  {15, 229},  {20, 156},  {21, 157},  {22, 158},  {23, 201},
      {25, 204},  {26, 203},  {27, 159},  {28, 214},  {29, 211},  {30, 212},  {31, 213},
      {32, 202},  {33, 225},  {34, 218},  {35, 219},  {36, 220},  {37, 221},  {39, 166},
      {40, 183},  {41, 184},  {42, 182},  {43, 179},  {44, 178},  {45, 180},  {46, 181},
      {47, 177},  {50, 185},  {51, 186},  {52, 187},  {53, 188},  {54, 189},  {55, 190},
      {56, 191},  {57, 192},  {67, 167},  {68, 168},  {69, 169},  {70, 170},  {71, 171},
      {72, 172},  {74, 193},  {75, 196},  {76, 195},  {77, 197},  {78, 198},  {79, 194},
      {80, 200},  {81, 199},  {83, 173},  {84, 174},  {85, 175},  {95, 176},  {111, 145},
      {112, 144}, {125, 139}, {126, 140}, {127, 141}, {128, 137}, {129, 138}, {130, 142},
      {131, 143}, {141, 227}, {142, 207}, {147, 231}, {302, 230}, {303, 208}, {304, 209},
      {305, 210}, {312, 205}};
  for (const Entry& e : entries) ids[size_t(e.index)] = e.id;
  for (int16_t i = 0; i < 10; ++i) ids[size_t(101 + i)] = int16_t(146 + i);  // throttle steps
  for (int16_t i = 0; i < 6; ++i) ids[size_t(306 + i)] = int16_t(160 + i);   // trims
  return ids;
}

constexpr auto kActionIds = makeActionIds();

// Ids of the keys named from the table, by virtual-key code; 0 for none.
int32_t namedKeyId(uint32_t code) {
  switch (code) {
    case 1: return 238;
    case 2: return 239;
    case 4: return 240;
    case 8: return 241;
    case 9: return 242;
    case 13: return 243;
    case 19: return 244;
    case 27: return 245;
    case 44: return 255;
    case 45: return 256;
    case 46: return 258;
    case 106: return 259;
    case 107: return 260;
    case 109: return 261;
    case 110: return 262;
    case 111: return 263;
    default: break;
  }
  if (code >= 32 && code <= 40) return int32_t(code) + kNavigationKeyIdOffset;
  if (code >= 0x8001 && code <= 0x8009) return kFirstHatId + int32_t(code - 0x8001);
  return 0;
}

// The punctuation keys by the character they give on a US keyboard: their
// codes read as characters are accented letters (an inverted question mark
// for "/").
char punctuationKey(uint32_t code) {
  struct Key {
    uint32_t code;
    char character;
  };
  static constexpr Key kKeys[] = {
      {plat::vk::Oem1, ';'},     {plat::vk::OemPlus, '='},   {plat::vk::OemComma, ','},
      {plat::vk::OemMinus, '-'}, {plat::vk::OemPeriod, '.'}, {plat::vk::Oem2, '/'},
      {plat::vk::Oem3, '`'},     {plat::vk::Oem4, '['},      {plat::vk::Oem5, '\\'},
      {plat::vk::Oem6, ']'},     {plat::vk::Oem7, '\''},     {plat::vk::Oem102, '\\'},
  };
  for (const Key& key : kKeys)
    if (key.code == code) return key.character;
  return 0;
}

}  // namespace

void InitShellStrings() {
  Table& t = table();
  if (!t.present[1]) parse(t);
  t.idOffset = 0;
  t.ready = true;
}

void ResetShellStrings() { table().ready = false; }

bool ShellStringsReady() { return table().ready; }

int32_t GetShellString(int32_t id, char* buffer, int32_t size) {
  const Table& t = table();
  if (!t.ready) return 0;
  const int64_t at = int64_t(id) + t.idOffset;
  if (at < 1 || at > kShellStringCount || !t.present[size_t(at)]) return 0;
  return copyOut(t.texts[size_t(at)], buffer, size);
}

int32_t GetMissionTypeName(int32_t type, char* buffer, int32_t size) {
  return GetShellString(type + kFirstMissionTypeId, buffer, size);
}

int32_t GetAircraftName(int32_t type, char* buffer, int32_t size, int32_t count) {
  return GetShellString(type + (count < 2 ? kFirstAircraftId : kFirstAircraftPluralId), buffer,
                        size);
}

int32_t GetHourName(int32_t hour, char* buffer, int32_t size) {
  if (hour < 0 || hour > 23) return 0;
  return GetShellString(hour + kFirstHourId, buffer, size);
}

int32_t GetTheatreName(int32_t theatre, char* buffer, int32_t size) {
  return GetShellString(theatre + kFirstTheatreId, buffer, size);
}

int32_t GetWeatherName(int32_t, char* buffer, int32_t size) {
  copyOut("Generic Weather", buffer, size);
  return 1;
}

int32_t GetActionName(uint32_t actionCode, char* buffer, int32_t size) {
  const uint32_t index = actionCode - kFirstActionCode;
  if (index > uint32_t(kLastActionIndex) || kActionIds[index] == 0) return 0;
  return GetShellString(kActionIds[index], buffer, size);
}

int32_t GetModifierName(int32_t modifier, char* buffer, int32_t size) {
  switch (modifier) {
    case 1: return GetShellString(kAltId, buffer, size);
    case 4: return GetShellString(kCtrlId, buffer, size);
    case 16: return GetShellString(kShiftId, buffer, size);
    default: return 0;
  }
}

int32_t GetKeyName(uint32_t keyCode, char* buffer, int32_t size) {
  if (const int32_t id = namedKeyId(keyCode)) return GetShellString(id, buffer, size);
  if (keyCode >= 96 && keyCode <= 105) {
    char keypad[16];
    if (GetShellString(kKeypadWordId, keypad, sizeof keypad) == 0) return 0;
    return format(buffer, size, "%s%d", keypad, int(keyCode - 96));
  }
  if (keyCode >= 112 && keyCode <= 135) return format(buffer, size, "F%d", int(keyCode - 111));
  if (const char c = punctuationKey(keyCode)) return format(buffer, size, "%c", c);
  return format(buffer, size, "%c", char(keyCode & 0xFF));
}

}  // namespace shell
