#pragma once
// The damage of an aircraft: one damage value per zone of the display
// object's 73-part table, what each zone can take from its type's table
// (DamageZoneDef.h), and what losing it does: parts break off and the
// flight model's components take damage. Damage comes from projectile hits,
// blasts, ground contact and the flight model's own overload damage.

#include <cstdint>

#include "aircraft/damage/DamageZoneDef.h"
#include "world/entity/Entity.h"

namespace KVShell {
struct Pilot;
}

namespace aircraft {

class FMAircraft;
class PlaneDisplay;

enum class EffectState : uint32_t { Periodic = 0, Ready = 1, Spent = 2, OneShot = 3 };

struct ZoneEffect {
  float timer = 0.0f;
  float interval = 0.25f;  // the factor of the firing interval
  EffectState state = EffectState::Periodic;
};

struct DamageZone {
  float damage = 0.0f;
  bool lossHandled = false;
  ZoneEffect effects[kZoneEffectCount];
};

inline constexpr uint32_t kAircraftClass = 3;

class DamageableAircraft : public Entity {
 public:
  DamageableAircraft(uint8_t type, uint8_t variant, uint32_t id);

  // The local player's aircraft; reads the invulnerable and g-effects preferences
  // into the program-wide flags.
  void makePlayer();
  bool isPlayer() const { return player_; }
  static bool isVulnerable() { return vulnerable_; }
  static bool gEffects() { return gEffects_; }  // the airframe's stress
  static bool pilotGEffects() { return pilotGEffects_; }
  static void setVulnerable(bool vulnerable) { vulnerable_ = vulnerable; }

  void initDamage(PlaneDisplay* display, FMAircraft* flightModel);
  // With a table given whole in place of the type's file (tests, tools).
  void initDamage(PlaneDisplay* display, FMAircraft* flightModel, const DamageTable* table);
  void setAircraftType(uint32_t type) { aircraftType_ = type; }
  uint32_t getAircraftType() const { return aircraftType_; }
  const DamageTable* getDamageTable() const { return table_; }

  // Pilot ids are 16 bits: the pilot list's ids and the network's.
  void setPilotId(uint16_t id);
  uint16_t getPilotId() const { return pilotId_; }
  KVShell::Pilot* getPilotRecord() const { return pilotRecord_; }
  void setPilotRecord(KVShell::Pilot* pilot) { pilotRecord_ = pilot; }

  // Refused in a team game when both records have the same team.
  void setLastAttacker(KVShell::Pilot* attacker, uint32_t timeMs);
  KVShell::Pilot* getLastAttacker() const { return lastAttacker_; }
  uint32_t getLastAttackTime() const { return lastAttackTime_; }
  void clearLastAttacker() { lastAttacker_ = nullptr; }

  bool isZoneDefined(int zone) const;
  bool isZoneLost(int zone) const;  // never zone 0
  float getZoneDamage(int zone) const;
  float getZoneDamageFraction(int zone) const;
  float getZoneRemaining(int zone) const;
  float getMeanDamageFraction() const;
  float getLossFraction(int zone) const;
  float getWeightFactor(int zone) const;
  float getFrictionFactor(int zone) const;  // 1.0 for an undefined zone
  bool isCrashCritical(int zone) const;
  float getArmourThreshold(int zone) const;
  const DamageZone& zone(int i) const { return zones_[i]; }

  // -1 destroys the zone (its strength).
  void setZoneDamage(int zone, float value);
  // Nothing for the invulnerable player or a lost zone.
  void setZoneDamageGuarded(int zone, float value);
  void setZoneDamageFraction(int zone, float fraction);
  void addZoneDamageFraction(int zone, float fraction);
  void destroyZone(int zone) { setZoneDamage(zone, -1.0f); }
  bool applyZoneDamage(int zone, float amount);
  // Whether that damage gets through the zone's armour taken `times` as thick.
  bool harmsThrough(int zone, float amount, float times) const;

  // Start and end in feet (world); the shooter may be null.
  bool hitByProjectile(const Point3F& startFeet, const Point3F& endFeet, float dt, float mass,
                       Entity* shooter);
  bool applyBlast(float energy, const Point3F& point, int weaponKind);
  void repairAll();
  void updateDamage(float dt);
  // Sends the zones' bytes in a network game; false when nothing went.
  bool sendDamageState(bool force);
  // The bytes of the network send: damage fraction x 100 per zone.
  void encodeDamageBytes(uint8_t (&bytes)[kZoneCount]) const;

  bool getPartCenter(int zone, Point3F& out) const;
  bool getPartExtent(int zone, Point3F& out) const;
  bool isZoneBelow(int zone, float height, Point3F& local, Point3F& world) const;

  uint32_t getRepairGrace() const { return repairGrace_; }
  void setRepairGrace(uint32_t frames) { repairGrace_ = frames; }
  bool isDamageChanged() const { return damageChanged_; }
  void setDamageChanged(bool changed) { damageChanged_ = changed; }
  uint32_t getZoneChecksum() const { return zoneChecksum_; }  // at the last damage change
  uint32_t computeZoneChecksum() const;                       // of the zones as they are

 protected:
  PlaneDisplay* display_ = nullptr;
  FMAircraft* flightModel_ = nullptr;

 private:
  // In a network game: the hit at a world point, told to the other players.
  void reportHit(const Point3F& point, const Entity* shooter);
  const DamageZoneDef* def(int zone) const;
  void handleLoss(int zone);
  void updateEffects(int zone, float dt);
  void fireEffect(int zone, int slot);
  void feedback(int zone);
  void recomputeChecksum();

  KVShell::Pilot* pilotRecord_ = nullptr;
  uint32_t repairGrace_ = 0;
  bool damageChanged_ = false;
  uint32_t aircraftType_;
  DamageZone zones_[kZoneCount];
  KVShell::Pilot* lastAttacker_ = nullptr;
  uint32_t lastAttackTime_ = 0;
  uint32_t zoneChecksum_ = 0;
  const DamageTable* table_ = nullptr;
  bool player_ = false;
  uint16_t pilotId_ = 0;

  static inline bool vulnerable_ = true;
  static inline bool gEffects_ = false;
  static inline bool pilotGEffects_ = false;
};

}  // namespace aircraft
