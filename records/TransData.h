#pragma once
// The transfer block: everything about the next flight that the program and
// the shell library exchange. Both binaries compile this one declaration; the
// shell reaches the member functions through the program's exports. Including
// it gives the whole contract: the records, their managers and the block.
//
// The block also keeps the process-wide list of way points: way points are
// made and freed only through its operations, whoever uses them.

#include "Core/code/Point.h"
#include "Core/code/UTDate.h"
#include "Core/code/UTTime.h"
#include "records/FlightManager.h"
#include "records/FlyNowSettings.h"
#include "records/KVSquad.h"
#include "records/KVWayPoint.h"
#include "records/Pilot.h"
#include "records/PilotManager.h"
#include "records/SquadManager.h"

#include <cstdint>

// Objects of the network game and its data, owned by the program; the block
// only carries their addresses.
class GameData;
class NetTransportAuthority;
class NetSession;
class NetTransport;
class MPTargetMgr;

inline constexpr uint32_t kSpawnReference = 32768;

struct TransData {
  TransData();
  ~TransData();
  // Copying would give two blocks the same record arrays to free.
  TransData(const TransData&) = delete;
  TransData& operator=(const TransData&) = delete;

  // Way points: made, filed and freed only here.
  KVShell::KVWayPoint* NewWPoint();
  void DeleteWaypoint(KVShell::KVWayPoint* wayPoint);
  void DeleteWaypts(KVShell::KVWayPoint* first);  // the chain through `next`, cycles included
  void ResetWaypoints();

  // Metres in this block's theatre of a latitude and longitude in degrees and
  // an altitude in feet.
  Point3F ConvertLatLongToWorld(float latitude, float longitude, float altitudeFeet) const;

  static bool IsFriendly(int sideA, int sideB);
  static bool IsAllied(int side);    // sides 2 and 3
  static void* AllocData(int size);  // cleared; null for a size below 1
  static bool FreeData(void* data);

  void Dispose();  // resets the three managers

  // The game object's block: the one whose game mode the records consult.
  static TransData* current();

  void* mainWindow;  // the program's window (its platform handle)
  GameData* gameData;
  uint32_t reserved;
  uint8_t quitRequested;  // non-zero: leave the program
  NetTransportAuthority* transportAuthority;
  NetSession* networkSession;  // of a joined network game
  NetTransport* networkTransport;
  uint32_t spawnReference;  // 32768, written before each shell run
  MPTargetMgr* targetManager;
  KVShell::PilotManager pilots;     // version 1004, grow step 5
  KVShell::SquadManager squadrons;  // grow step 10
  KVShell::FlightManager flights;   // grow step 5
  uint32_t missionLevel;            // 0 to 3; stays 0
  uint32_t gameMode;                // 1 Fly Now, 3 network game
  FlyNowSettings flyNow;
  UTTime missionTime;
  UTDate missionDate;
  uint32_t theatre;  // 0 to 4
  uint32_t weather;  // wind level 0 to 4
};

namespace records {
// The process-wide way-point list, in creation order.
uint32_t wayPointCount();
uint32_t wayPointCapacity();
KVShell::KVWayPoint* wayPointAt(uint32_t index);
}  // namespace records
