#pragma once
// The one global game object: what the simulation, the views and the
// multiplayer code share. Members whose classes come with later subsystems
// (the second resource manager, the palette and view holders) join it as
// those subsystems arrive; the entity world, of a subsystem above this
// library, is held by pointer. The sky, the cockpit and the viewport belong
// to the flight (the simulation room's flight object).

#include "Core/code/UTDateTime.h"
#include "records/FlightDataRecorder.h"
#include "records/TransData.h"

#include <cstdint>

class EntityWorld;

class GameGlobals {
 public:
  GameGlobals();
  GameGlobals(const GameGlobals&) = delete;
  GameGlobals& operator=(const GameGlobals&) = delete;

  // The block handed to the shell, and the debrief log ("Debrief.Dat").
  TransData& getTransData() { return transData_; }
  FlightDataRecorder& getRecorder() { return recorder_; }

  // The game's random generator: three multiplicative congruential
  // generators, combined; a float in [0, 1).
  float random();
  // A chance of 1 in n + 1: true when 1 / (n + 1) is at least the next value.
  bool randomChance(float n) { return 1.0f / (n + 1.0f) >= random(); }
  // seed n = rn mod its modulus (signed remainder).
  void seedRandom(int32_t r1, int32_t r2, int32_t r3);
  void getSeeds(int32_t* s1, int32_t* s2, int32_t* s3) const {
    *s1 = seed1_;
    *s2 = seed2_;
    *s3 = seed3_;
  }

  // The mission date and time, handed over by the shell room.
  const UTDateTime& getDateTime() const { return dateTime_; }
  void setDateTime(const UTDateTime& dateTime) { dateTime_ = dateTime; }

  // The game clock's speed by night and by day (factors A and B): 1.0, and
  // nothing changes them.
  float getNightTimeScale() const { return nightTimeScale_; }
  float getDayTimeScale() const { return dayTimeScale_; }

  // The frame clock: tick() stores the milliseconds since the last reading.
  void tick();
  uint32_t getFrameTime() const { return frameTime_; }
  uint32_t getLastTick() const { return lastTick_; }

  // Clock flags: bit 0 paused; bits 1 and 2 belong to the simulation.
  uint32_t getFlags() const { return clockFlags_; }
  void setFlags(uint32_t bits) { clockFlags_ |= bits; }
  void clearFlags(uint32_t bits) { clockFlags_ &= ~bits; }
  void toggleFlags(uint32_t bits) { clockFlags_ ^= bits; }
  bool testFlags(uint32_t bits) const { return (clockFlags_ & bits) == bits; }

  KVShell::Pilot* getLocalPilot() const { return localPilot_; }
  void setLocalPilot(KVShell::Pilot* pilot) { localPilot_ = pilot; }

  // The one entity world of the simulation, set at start-up by the world.
  EntityWorld* getEntityWorld() const { return entityWorld_; }
  void setEntityWorld(EntityWorld* world) { entityWorld_ = world; }

  uint32_t getRecorderFlag() const { return recorderFlag_; }
  void setRecorderFlag(uint32_t flag) { recorderFlag_ = flag; }

  // The mission season beside the object: 0 spring and summer, 1 autumn, 2 winter.
  // Winter runs from 21 December to 19 March, autumn from 20 September.
  static uint8_t seasonOf(int month, int day);
  static void setSeason(uint8_t season);
  static uint8_t getSeason();

 private:
  UTDateTime dateTime_;
  FlightDataRecorder recorder_;
  TransData transData_;
  float nightTimeScale_ = 1.0f;
  float dayTimeScale_ = 1.0f;
  uint32_t lastTick_ = 0;
  uint32_t frameTime_ = 0;
  uint32_t clockFlags_ = 0;
  int32_t seed1_ = 0;
  int32_t seed2_ = 0;
  int32_t seed3_ = 0;
  uint32_t recorderFlag_ = 0;
  KVShell::Pilot* localPilot_ = nullptr;
  EntityWorld* entityWorld_ = nullptr;
};

// The one game object, built on first use (so that no other static object's
// construction order matters).
GameGlobals& gameGlobals();

// The theatre the shell room copies to and from the transfer block (2 until
// the shell first sets it).
uint32_t currentTheatre();
void setCurrentTheatre(uint32_t theatre);
