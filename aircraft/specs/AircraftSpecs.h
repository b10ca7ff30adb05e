#pragma once
// The type data of the 47 aircraft types, "ACUlmara.dat": one 728-byte
// record per type with shape names, load limits, range, autopilot gains,
// landing-gear legs and internal fuel tanks. A type's record is read on its
// first use and kept until freeAll at simulation exit, so every aircraft of a
// type shares one record.

#include <cstdint>

namespace aircraft {

inline constexpr int32_t kAircraftTypeCount = 47;
inline constexpr int32_t kSpecsRecordSize = 728;
inline constexpr int32_t kMaxGearLegs = 3;
inline constexpr int32_t kMaxFuelTanks = 6;
inline constexpr const char* kSpecsFileName = "ACUlmara.dat";

struct GearLegTimes {
  float extendTime;  // seconds from up to down
  float secondTime;  // kept with the leg; no motion uses it
  float delay;       // seconds after a command before the leg moves
};

struct AircraftSpecsRecord {
  char externalShape[80];
  char cockpitShape[80];
  float positiveLoadLimit;  // g
  float negativeLoadLimit;  // g, negative
  int32_t aerobatic;        // 0: the autopilot banks 30 degrees at most
  float rangeMiles;
  float referenceSpeedMph;  // the autopilot's cruise speed
  float airStartSpeedMph;   // of an aircraft that starts in the air
  float climbFeetPerMetre;  // at the best climb; the mission planner limits climbs by it
  int32_t spare272, spare276;
  int32_t gearLegCount;  // 0..3
  GearLegTimes gearLegs[kMaxGearLegs];
  float altitudeGain, climbRateGain, pitchGain, attitudeGain;  // autopilot
  float spare336, spare340, spare344;
  int32_t tankCount;  // 0..6
  float tankCapacityLb[kMaxFuelTanks];
  int32_t spare724;
};

// Decodes a record; counts outside their range refuse it (false).
bool decodeSpecsRecord(const uint8_t* bytes, AircraftSpecsRecord* out);

class AircraftSpecs {
 public:
  // Makes sure the type's record is cached. A type outside 0..46, or a
  // missing or bad record, leaves the handle invalid (one log line).
  explicit AircraftSpecs(int32_t type);

  bool isValid() const { return record_ != nullptr; }
  int32_t getType() const { return type_; }
  const AircraftSpecsRecord* getRecord() const { return record_; }

  float getPositiveLoadLimit() const { return record_->positiveLoadLimit; }
  float getNegativeLoadLimit() const { return record_->negativeLoadLimit; }
  bool isAerobatic() const { return record_->aerobatic != 0; }
  float getRangeMiles() const { return record_->rangeMiles; }
  float getRangeMetres() const { return record_->rangeMiles * 5280.0f * 0.3048f; }
  float getReferenceSpeed() const { return record_->referenceSpeedMph; }
  float getClimbSpeed() const { return record_->referenceSpeedMph * 0.7f; }
  float getAirStartSpeed() const { return record_->airStartSpeedMph; }
  int32_t getTankCount() const { return record_->tankCount; }
  float getTankCapacity(int32_t k) const { return record_->tankCapacityLb[k]; }

  // The cached record of a type, loading it on first use; null when refused.
  static const AircraftSpecsRecord* recordOf(int32_t type);
  static void freeAll();

 private:
  int32_t type_;
  const AircraftSpecsRecord* record_;
};

}  // namespace aircraft
