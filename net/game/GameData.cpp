#include "net/game/GameData.h"

#include "net/chat/ChatTexts.h"
#include "net/game/NetGameWorld.h"
#include "records/PilotManager.h"
#include "services/frame/GameGlobals.h"
#include "services/texts/Texts.h"

#include <algorithm>

namespace {

constexpr uint32_t kSlotColours[kMarkingSlots] = {0x0000FF, 0x00FF00, 0xFF0000, 0x0000FF,
                                                  0x00FF00, 0xFF0000, 0x00FF00, 0xFF0000};

// Texts of the announcements.
constexpr uint32_t kTextMarkCarried = 105;   // a name
constexpr uint32_t kTextMarkOfColour = 106;  // a name and a colour
constexpr uint32_t kTextFirstColour = 107;   // + slot
constexpr uint32_t kTextYouCarryAMark = 115;
constexpr uint32_t kTextEveryMarkTaken = 116;
constexpr uint32_t kTextShootAMarkedPilot = 117;
constexpr uint32_t kTextMarkFree = 118;

const char* pilotName(int id) {
  const KVShell::Pilot* pilot = gamePilotList.FindPilot(uint32_t(id));
  return pilot ? pilot->name : "";
}

}  // namespace

GameData& gameData() {
  static GameData record;
  return record;
}

uint32_t markingColour(int slot) {
  return slot >= 0 && slot < kMarkingSlots ? kSlotColours[slot] : 0;
}

void GameData::init() {
  gameType = 0;
  difficulty = 1;
  reserved0 = 0;
  hitRule = 0;
  arcade = 0;
  flyable.Init();
  flag330 = 0;
  std::fill(std::begin(teamCounts), std::end(teamCounts), 0u);
  resetTextures();  // no marking copy outlives its slot
  slotCount = 1;
  teamMarking = 0;
  ruleShowEnemies = 0;
  consoleFlag = 1;
  rule200 = 0;
  requiredAircraft = 47;
  std::fill(std::begin(slotOwner), std::end(slotOwner), uint16_t(0));
  std::fill(std::begin(slotMaterials), std::end(slotMaterials), nullptr);
  std::fill(std::begin(currentTargets), std::end(currentTargets), kNoTarget);
}

int GameData::usableSlots() const { return std::clamp(slotCount, 0, kMarkingSlots); }

void GameData::releaseSlot(int slot) {
  NetGameWorld& world = netGameWorld();
  if (world.aircraftExists(slotOwner[slot])) world.unmarkAircraft(slotOwner[slot]);
  if (slotMaterials[slot]) world.deleteMarking(slotMaterials[slot]);
  slotMaterials[slot] = nullptr;
  slotOwner[slot] = 0;
}

// A marking is released even when its aircraft has gone, so that its slot
// and its material copy are not held for the rest of the game.
void GameData::checkForGrivonChange(int newOwner, int oldOwner, int force, int slot) {
  if (gameType != kDadAdoRizuze) return;
  const int slots = usableSlots();
  if (slot >= slots) slot = -1;
  bool released = false;
  for (int i = 0; i < slots; ++i) {
    if (oldOwner != 0 && slotOwner[i] == oldOwner) {
      releaseSlot(i);
      slot = i;
      released = true;
      break;
    }
    if (slot == -1 && slotOwner[i] == 0) slot = i;
  }
  NetGameWorld& world = netGameWorld();
  const bool ownsOne =
      std::find(slotOwner, slotOwner + slots, uint16_t(newOwner)) != slotOwner + slots;
  if (slot >= 0 && !ownsOne && newOwner > 0 && newOwner <= 0xFFFF &&
      (newOwner != oldOwner || force) && world.aircraftExists(uint32_t(newOwner))) {
    if (slotOwner[slot] != 0) releaseSlot(slot);  // its copy would be lost otherwise
    slotOwner[slot] = uint16_t(newOwner);
    slotMaterials[slot] = world.markAircraft(uint32_t(newOwner), kSlotColours[slot]);
    announceAssignment(newOwner, slot);
  } else if (released) {
    addChatText(kTextMarkFree);
  }
}

void GameData::announceAssignment(int owner, int slot) {
  if (teamMarking) {
    addChatText(kTextMarkCarried, pilotName(owner));
  } else {
    char colour[1024];
    loadSimString(kTextFirstColour + uint32_t(slot), colour, sizeof colour);
    addChatText(kTextMarkOfColour, pilotName(owner), static_cast<const char*>(colour));
  }
  const KVShell::Pilot* local = gameGlobals().getLocalPilot();
  if (local && local->id == uint32_t(owner)) {
    addChatText(kTextYouCarryAMark);
  } else if (slot == slotCount - 1) {
    addChatText(kTextEveryMarkTaken);
    addChatText(kTextShootAMarkedPilot);
  }
}

// By slot, not by pilot id: the ids of the owners have nothing to do with
// the slot numbers.
void GameData::resetTextures() {
  for (int i = 0; i < kMarkingSlots; ++i) {
    if (slotOwner[i] != 0 || slotMaterials[i]) releaseSlot(i);
  }
}
