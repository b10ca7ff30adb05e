#pragma once
// One of the user's own pilots, as kept in its file in "Players": the names,
// call sign, picture, nose art and sound choices, a phrase, the last Fly Now
// settings and the id the network game's pilot carries. Written byte for byte.

#include <cstddef>
#include <cstdint>
#include <string>

#include "records/FlyNowSettings.h"

namespace roster {

inline constexpr size_t kPlayerRecordSize = 1916;
inline constexpr uint32_t kPlayerFileVersion = 1005;
inline constexpr size_t kCallSignSize = 17;
inline constexpr size_t kPathFieldSize = 261;
inline constexpr int32_t kNoPhoto = -1;
inline constexpr int32_t kCustomPhoto = -2;
inline constexpr uint32_t kNoPaintShown = 47;

enum PlayerFlags : uint32_t {
  PhraseOn = 1,
  CustomSoundOn = 2,
  CustomNoseArt = 4,
};

struct PlayerRecord {
  char firstName[16];
  char lastName[16];
  char fileName[kPathFieldSize];  // the call sign with ".pyr"; kept, never used as a path
  char callSign[kCallSignSize];
  char photoFile[kPathFieldSize];
  char phrase[33];
  char soundFile[kPathFieldSize];
  char freeText[256];
  char noseArtFile[kPathFieldSize];
  char reservedText[262];
  int32_t photo;        // stock photo 0 to 399, kNoPhoto, kCustomPhoto
  uint32_t paintShown;  // aircraft type whose paint is shown; 47 none
  uint32_t flags;       // PlayerFlags
  uint8_t flyNow[24];   // the Fly Now settings' image
  uint32_t uniqueId;    // the tick count when the record was made
  uint8_t reserved24[3][24];
  uint8_t reserved40[4][40];

  // Every text field ends within its size.
  void terminateStrings();
};

static_assert(offsetof(PlayerRecord, fileName) == 32);
static_assert(offsetof(PlayerRecord, callSign) == 293);
static_assert(offsetof(PlayerRecord, photoFile) == 310);
static_assert(offsetof(PlayerRecord, phrase) == 571);
static_assert(offsetof(PlayerRecord, soundFile) == 604);
static_assert(offsetof(PlayerRecord, freeText) == 865);
static_assert(offsetof(PlayerRecord, noseArtFile) == 1121);
static_assert(offsetof(PlayerRecord, reservedText) == 1382);
static_assert(offsetof(PlayerRecord, photo) == 1644);
static_assert(offsetof(PlayerRecord, paintShown) == 1648);
static_assert(offsetof(PlayerRecord, flags) == 1652);
static_assert(offsetof(PlayerRecord, flyNow) == 1656);
static_assert(offsetof(PlayerRecord, uniqueId) == 1680);
static_assert(offsetof(PlayerRecord, reserved24) == 1684);
static_assert(offsetof(PlayerRecord, reserved40) == 1756);
static_assert(sizeof(PlayerRecord) == kPlayerRecordSize);

// The Fly Now choices of a new player.
FlyNowSettings NewFlyNowSettings();
// Holds each field to what the Fly Now screen can choose: one out of its
// range takes a new player's choice. The names of the fields replaced, ", "
// between them; empty when all were in range.
std::string HoldFlyNowToRanges(FlyNowSettings& settings);

// A new record: the given names, call sign and the defaults of a new player.
void InitPlayerRecord(PlayerRecord& record, const char* firstName, const char* lastName,
                      const char* callSign, uint32_t uniqueId);

// Copies `text` into a field of `size` bytes, cut and terminated.
void CopyField(char* field, size_t size, const char* text);

}  // namespace roster
