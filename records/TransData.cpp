#include "records/TransData.h"

#include "records/GameMode.h"
#include "records/PointerArray.h"
#include "records/RecordLinks.h"

#include <cstdlib>
#include <new>

namespace {

KVShell::KVWayPoint** wayPoints = nullptr;
uint32_t wayPointCount = 0;
uint32_t wayPointCapacity = 0;
constexpr uint32_t kWayPointGrowStep = 5;

bool isFiledWayPoint(const KVShell::KVWayPoint* wayPoint) {
  for (uint32_t i = 0; i < wayPointCount; ++i)
    if (wayPoints[i] == wayPoint) return true;
  return false;
}

}  // namespace

TransData::TransData()
    : mainWindow(nullptr),
      gameData(nullptr),
      reserved(0),
      quitRequested(0),
      transportAuthority(nullptr),
      networkSession(nullptr),
      networkTransport(nullptr),
      spawnReference(0),
      targetManager(nullptr),
      pilots(KVShell::kRecordBlockVersion, 5),
      squadrons(10),
      flights(5),
      missionLevel(0),
      gameMode(0),
      flyNow{},
      missionTime(),
      missionDate(),
      theatre(0),
      weather(0) {}

TransData::~TransData() {
  ResetWaypoints();
  delete[] wayPoints;
  wayPoints = nullptr;
  wayPointCapacity = 0;
  // The members then go in reverse order: flights, squadrons, pilots.
}

TransData* TransData::current() { return records::transData(); }

KVShell::KVWayPoint* TransData::NewWPoint() {
  if (!records::growPointerArray(wayPoints, wayPointCapacity, wayPointCount, kWayPointGrowStep))
    return nullptr;
  auto* wayPoint = new (std::nothrow) KVShell::KVWayPoint();
  if (!wayPoint) return nullptr;
  wayPoint->landmark = -1;
  wayPoint->flagWord = 0;
  wayPoint->flightWord = 0;
  wayPoint->flagByte = 0;
  wayPoint->flightFlag = 0;
  wayPoint->time = UTTime();
  wayPoints[wayPointCount++] = wayPoint;
  return wayPoint;
}

void TransData::DeleteWaypoint(KVShell::KVWayPoint* wayPoint) {
  for (uint32_t i = 0; i < wayPointCount; ++i) {
    if (wayPoints[i] == wayPoint) {
      delete wayPoint;
      records::removePointerAt(wayPoints, wayPointCount, i);
      return;
    }
  }
}

// The next link is taken before each point goes, and the walk ends at a point
// that is not (or no longer) in the list, so a chain that runs back into
// itself ends where it started instead of reading a freed point.
void TransData::DeleteWaypts(KVShell::KVWayPoint* first) {
  KVShell::KVWayPoint* wayPoint = first;
  while (wayPoint && isFiledWayPoint(wayPoint)) {
    KVShell::KVWayPoint* next = wayPoint->next;
    DeleteWaypoint(wayPoint);
    wayPoint = next;
  }
}

void TransData::ResetWaypoints() {
  while (wayPointCount > 0) DeleteWaypoint(wayPoints[wayPointCount - 1]);
}

Point3F TransData::ConvertLatLongToWorld(float latitude, float longitude,
                                         float altitudeFeet) const {
  Point3F world = records::latLongToWorld(theatre, latitude, longitude);
  world.z = altitudeFeet * 0.3048f;  // feet to metres
  return world;
}

bool TransData::IsAllied(int side) { return side == 2 || side == 3; }

bool TransData::IsFriendly(int sideA, int sideB) {
  return sideA == sideB || IsAllied(sideA) == IsAllied(sideB);
}

void* TransData::AllocData(int size) {
  if (size < 1) return nullptr;
  return std::calloc(size_t(size), 1);
}

bool TransData::FreeData(void* data) {
  if (!data) return false;
  std::free(data);
  return true;
}

void TransData::Dispose() {
  pilots.Reset();
  squadrons.Reset();
  flights.Reset();
}

namespace records {

uint32_t currentGameMode() { return TransData::current()->gameMode; }

uint32_t wayPointCount() { return ::wayPointCount; }
uint32_t wayPointCapacity() { return ::wayPointCapacity; }
KVShell::KVWayPoint* wayPointAt(uint32_t index) {
  return index < ::wayPointCount ? wayPoints[index] : nullptr;
}

}  // namespace records
