#pragma once
// What the world asks of the network game: whether this is a single-player
// flight, whose pilot is the local one, and the fields of the game data it
// reads. Until the network code installs its own answers, those of a freshly
// reset game stand in: game type 0 ("Melee"), difficulty 1, friendly fire 0
// and no arcade mode; whether the player observes is observer mode's own
// flag. The free functions below ask the installed link.

#include "Core/code/Point.h"

#include <cstdint>

// An object the aircraft tell the other players of: a store that the local
// pilot released (object type 2 a bomb, 3 a rocket) or a hit on an aircraft
// (type 5).
struct NetObjectReport {
  uint32_t pilotId = 0;  // the store's shooter, or the hit aircraft's pilot
  int objectType = 0;
  int owner = -1;    // a hit's shooter pilot id; -1 none
  int speed = 0;     // a store's launch speed: 500 or 0
  Point3F position;  // a store's start (metres); a hit's offset from the aircraft
  Point3F rotation;  // a store's (radians)
  Point3F velocity;  // metres per second
};

// The answers of a single-player flight are the defaults; the network
// game's are `NetGameWorldLink` (net/game/NetGameWorldLink.h), installed at
// start-up.
class WorldNetLink {
 public:
  virtual ~WorldNetLink() = default;

  virtual bool isSinglePlayer();                  // the transfer block's game mode is not 3
  virtual bool isLocalPilotId(uint32_t pilotId);  // the local pilot's id
  virtual uint32_t gameType() { return 0; }       // 0 "Melee", 1 "Team Melee", 2 "Dad ado Rizuze"
  virtual uint32_t difficulty() { return 1; }     // 0, 1 or other
  virtual uint32_t friendlyFire() { return 0; }   // 0: blasts spare the shooter's side
  virtual bool arcadeMode() { return false; }     // the game's flight mode is "Arcade Mode"
  virtual bool observerMode();                    // the local player only watches
  // In "Dad ado Rizuze": whether the pilot holds one of the game's markings.
  virtual bool holdsMarking(uint32_t /*pilotId*/) { return false; }
  // What the aircraft send: a pilot's zone damage (one byte a zone, 30
  // zones, "full" when all are 0) and the local pilot's shots and hits;
  // stores and hits; and the local pilot's loss, credited to the pilot that
  // shot it down (or to itself). By default nothing is sent (false).
  virtual bool sendPlayerDamage(uint32_t /*pilotId*/, bool /*full*/, const uint8_t* /*zones*/) {
    return false;
  }
  virtual bool sendShotReport(uint32_t /*pilotId*/, uint32_t /*shots*/, uint16_t /*airHits*/,
                              uint16_t /*groundHits*/) {
    return false;
  }
  virtual bool sendObject(const NetObjectReport& /*report*/) { return false; }
  virtual bool sendKill(uint32_t /*creditedId*/, uint32_t /*shotDownId*/, float /*points*/) {
    return false;
  }
};

// Not owned; nullptr puts the defaults back.
void setWorldNetLink(WorldNetLink* link);
void resetWorldNetLink();  // the defaults again

bool isSinglePlayer();
bool isLocalPilotId(uint32_t pilotId);
uint32_t netGameType();
uint32_t netDifficulty();
uint32_t netFriendlyFire();
bool isArcadeMode();
bool isObserverModeOn();
bool holdsMarking(uint32_t pilotId);
bool netSendPlayerDamage(uint32_t pilotId, bool full, const uint8_t* zones);
bool netSendShotReport(uint32_t pilotId, uint32_t shots, uint16_t airHits, uint16_t groundHits);
bool netSendObject(const NetObjectReport& report);
bool netSendKill(uint32_t creditedId, uint32_t shotDownId, float points);
bool isTeamGame();     // game type 1
bool isNonTeamGame();  // game type 0 or 2
