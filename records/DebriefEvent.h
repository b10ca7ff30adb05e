#pragma once
// One event of a flight's debrief log: who did what to whom, where.

#include "Core/code/Point.h"

#include <cstddef>
#include <cstdint>

inline constexpr size_t kDebriefRecordSize = 30;  // bytes of one event in "Debrief.Dat"

enum DebriefWhoKind : uint32_t { DebriefPlayer = 0, DebriefPlayerGroup = 9 };
enum DebriefEventCode : uint32_t { DebriefPositionSample = 0 };

struct DebriefEvent {
  DebriefEvent();

  uint32_t getWhoSlotNo() const { return who & 0xFF; }
  uint32_t getWhoFlightNo() const { return who >> 8; }
  uint32_t getWhatSlotNo() const { return what & 0xFF; }
  uint32_t getWhatFlightNo() const { return what >> 8; }
  bool isSameWho(DebriefEvent other) const;
  bool isSameEvent(DebriefEvent other) const;
  bool isSameWhat(DebriefEvent other) const;

  // The 30-byte file image, field by field; the one-byte fields keep their low byte.
  void encode(uint8_t* out) const;
  void decode(const uint8_t* in);

  uint32_t whoKind;    // DebriefWhoKind; 21 at construction
  uint32_t eventCode;  // 0 position sample, 24 to 30 the aircraft's events; 31 at construction
  Point3F position;    // metres
  uint32_t who;        // slot in the low byte, flight number above
  uint32_t whatClass;  // object class of the other party; 23 none
  uint8_t whatType;
  uint8_t whatSide;   // 4 at construction
  uint32_t what;      // the other party: slot in the low byte, flight above
  uint8_t whatState;  // damage state 0 to 3
  float damage;
};
