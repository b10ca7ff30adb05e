#pragma once
// The pilot record the shell hands the simulation. Its first 120 bytes are the
// record of the pilot files, so every field keeps its offset (checked below).
//
// Port decision: every pilot in memory carries the 24 bytes of the network
// game's part (zero in a plain record), so the guid look-up and the score sort
// never read past the end of a record, whatever kind a file or a copy left in it.

#include <cstddef>
#include <cstdint>

namespace KVShell {

inline constexpr uint32_t kNoAircraftType = 47;
inline constexpr uint32_t kNoSide = 4;
inline constexpr size_t kPilotNameSize = 21;     // with the terminating NUL
inline constexpr size_t kPilotRecordSize = 120;  // the plain record and its file image
inline constexpr size_t kMultiplayerPilotSize = 144;
// The most points the shell gives one attribute (a skill).
inline constexpr float kAttributeCeiling = 98;

enum PilotKind : uint32_t {
  PlainPilot = 0,
  MultiplayerPilot = 1,  // the 144-byte record of a network game
  PilotKind2 = 2,
  PilotKind3 = 3,
  PilotKind4 = 4,
};

// Bits of the pilot's flag word.
inline constexpr uint32_t kPilotObserving = 0x4;  // left the fight to watch it (network games)

struct PilotAttribute {
  float points;  // 0 to kAttributeCeiling from the shell
  float value;
};

struct Pilot {
  Pilot();                                  // "Default Name", kind 0
  explicit Pilot(const char* name);         // null keeps "Default Name"
  Pilot(PilotKind kind, const char* name);  // the multiplayer kind clears its part too
  Pilot(const Pilot& other);                // every field but the list index
  Pilot& operator=(const Pilot& other) = default;

  void setName(const char* name);  // cut to 20 characters, always terminated
  float fighterSkill() const { return attributes[0].points + attributes[1].points; }
  float bombingSkill() const { return attributes[2].points + attributes[5].points; }
  bool isMultiplayer() const { return kind == MultiplayerPilot; }
  // The flag word is the second of the reserved words (the shell keeps the rank in the first).
  uint32_t& flagWord() { return reserved[1]; }
  uint32_t flagWord() const { return reserved[1]; }

  // The record of the pilot files (offsets 0 to 119).
  uint32_t id;
  uint32_t listIndex;  // the index the master list returned; not set by construction
  uint32_t squadron;
  int32_t kills;
  uint32_t reserved[3];
  uint8_t player;  // non-zero for the human player
  uint8_t reserved29;
  // Position in its flight, 0 the leader. The simulation writes it when it makes
  // a single-player flight's aircraft; in a network game, where each player
  // flies a flight of one, the lobby writes the low byte of the player id here
  // when the join is accepted, and it then tells the players' start places apart.
  uint8_t flightSlot;
  char name[kPilotNameSize];
  uint32_t kind;          // PilotKind
  uint32_t assigned;      // 1 once the shell put the pilot into a squadron
  uint32_t aircraftType;  // FlyablePlaneList index; 47 none
  uint32_t side;          // 4 none
  uint32_t side2;
  PilotAttribute attributes[6];

  // The network game's part (offsets 120 to 143).
  uint32_t guid;
  float adjustedKills;
  float secondScore;
  uint32_t totalShots;
  uint32_t shotsSinceReport;
  uint16_t airHits;
  uint16_t groundHits;
};

static_assert(offsetof(Pilot, listIndex) == 4);
static_assert(offsetof(Pilot, squadron) == 8);
static_assert(offsetof(Pilot, kills) == 12);
static_assert(offsetof(Pilot, reserved) == 16);
static_assert(offsetof(Pilot, player) == 28);
static_assert(offsetof(Pilot, flightSlot) == 30);
static_assert(offsetof(Pilot, name) == 31);
static_assert(offsetof(Pilot, kind) == 52);
static_assert(offsetof(Pilot, assigned) == 56);
static_assert(offsetof(Pilot, aircraftType) == 60);
static_assert(offsetof(Pilot, side) == 64);
static_assert(offsetof(Pilot, side2) == 68);
static_assert(offsetof(Pilot, attributes) == 72);
static_assert(offsetof(Pilot, guid) == kPilotRecordSize);
static_assert(offsetof(Pilot, adjustedKills) == 124);
static_assert(offsetof(Pilot, secondScore) == 128);
static_assert(offsetof(Pilot, totalShots) == 132);
static_assert(offsetof(Pilot, shotsSinceReport) == 136);
static_assert(offsetof(Pilot, airHits) == 140);
static_assert(offsetof(Pilot, groundHits) == 142);
static_assert(sizeof(Pilot) == kMultiplayerPilotSize);

}  // namespace KVShell
