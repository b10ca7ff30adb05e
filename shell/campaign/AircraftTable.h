#pragma once
// What the mission generators read of each aircraft type: its role, its
// range and its climb figure, copied from the aircraft data file.

#include <cstdint>

namespace campaign {

inline constexpr uint32_t kAircraftTypes = 47;

enum AircraftRole : uint32_t { BomberRole = 0, FighterRole = 1, MultiRole = 3 };

struct AircraftEntry {
  uint32_t words[6];  // the record's words at 248, 252, ..., 268

  uint32_t role() const { return words[1]; }
  float rangeMiles() const;
  float climbFeet() const;
};

class AircraftTable {
 public:
  static constexpr const char* kDefaultFile = "data\\ACUlmara.dat";

  // Reads the header and the 47 records. A missing or short file gives false
  // and leaves the entries as they were.
  bool Load(const char* path = kDefaultFile);
  const AircraftEntry* Get(uint32_t type) const;  // null from 47 on
  bool IsLoaded() const { return loaded_; }

 private:
  AircraftEntry entries_[kAircraftTypes] = {};
  bool loaded_ = false;
};

AircraftTable& aircraftTable();  // the shell's one table

}  // namespace campaign
