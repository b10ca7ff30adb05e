#pragma once
// A squadron record. Its 140 bytes are also the record of the squadron files.

#include <cstddef>
#include <cstdint>

namespace KVShell {

inline constexpr size_t kSquadNameSize = 44;
inline constexpr size_t kSquadMemberSlots = 16;
inline constexpr size_t kSquadRecordSize = 140;

// The shell's squadron generation uses 1 fighter, 0 bomber, 2 a third kind.
enum SquadronType : uint32_t { BomberSquadron = 0, FighterSquadron = 1, ThirdSquadron = 2 };

enum SquadronStatus : uint32_t { SquadronActive = 1, SquadronReserve = 3 };

struct KVSquad {
  KVSquad();
  // Copies the identity, the name, the aircraft type and the source's members;
  // a member count above 16 is cut to 16.
  explicit KVSquad(const KVSquad* source);
  KVSquad& operator=(const KVSquad& other) = default;

  void setName(const char* name);  // cut to 43 characters, always terminated
  // Member count as far as it can be trusted: never above the 16 slots.
  uint32_t validMemberCount() const {
    return memberCount < kSquadMemberSlots ? memberCount : uint32_t(kSquadMemberSlots);
  }

  int32_t id;             // index in the master list; -1 until the shell sets it
  uint32_t code;          // 191
  uint32_t side;          // 4 none
  uint32_t squadronType;  // SquadronType; 6 at construction
  uint32_t status;        // SquadronStatus
  int32_t homeLandmark;   // -1 none
  char name[kSquadNameSize];
  uint32_t aircraftType;                // 47 none
  uint32_t members[kSquadMemberSlots];  // member pilots by list index
  uint32_t memberCount;
};

static_assert(offsetof(KVSquad, code) == 4);
static_assert(offsetof(KVSquad, side) == 8);
static_assert(offsetof(KVSquad, squadronType) == 12);
static_assert(offsetof(KVSquad, status) == 16);
static_assert(offsetof(KVSquad, homeLandmark) == 20);
static_assert(offsetof(KVSquad, name) == 24);
static_assert(offsetof(KVSquad, aircraftType) == 68);
static_assert(offsetof(KVSquad, members) == 72);
static_assert(offsetof(KVSquad, memberCount) == 136);
static_assert(sizeof(KVSquad) == kSquadRecordSize);

}  // namespace KVShell
