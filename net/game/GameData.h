#pragma once
// The one record of the current network game's settings and ground rules,
// shared by the program and the shell library (both compile this
// declaration; the shell reaches the member functions through the program's
// exports). The program owns the global record and hands its address over
// in the transfer block.

#include "records/FlyablePlaneList.h"

#include <cstdint>

namespace QZ {
class MaterialList;
}

inline constexpr int kMarkingSlots = 8;
inline constexpr int kCurrentTargets = 8;
inline constexpr uint32_t kNoTarget = 0xFFFFFFFF;
inline constexpr int kGamePasswordSize = 16;
inline constexpr int kDirectConnectSize = 48;

// The game types of the ground rules; markings are made only in the last.
enum GameType : uint32_t { kMelee = 0, kTeamMelee = 1, kDadAdoRizuze = 2 };

class GameData {
 public:
  GameData() = default;
  ~GameData() = default;  // the markings go when the simulation room is left
  // A copy would share the marking materials and free them twice.
  GameData(const GameData&) = delete;
  GameData& operator=(const GameData&) = delete;

  void init();  // a new game; the mode, password, address and spigot stay
  // Reads lobby launch files named on the (upper-cased) command line and
  // keeps the first "UDP:" address found in `directConnect`.
  void checkForSpecificGame(const char* commandLine);
  // Moves a player marking (only in the third game type): releases the one
  // `oldOwner` holds, then gives `newOwner` a free slot (`slot`, or the
  // first free one for -1), announcing either in the chat log.
  void checkForGrivonChange(int newOwner, int oldOwner, int force, int slot);
  void resetTextures();  // releases every marking (leaving the simulation)

  // The slots the loops may use: `slotCount` as the server sent it, within 0-8.
  int usableSlots() const;

  uint32_t gameType = 0;
  uint32_t gameMode = 0;  // 0 advanced, 1 intermediate, 2 arcade
  uint32_t difficulty = 0;
  uint32_t reserved0 = 0;
  uint32_t hitRule = 0;
  uint32_t arcade = 0;  // set exactly when gameMode is 2
  FlyablePlaneList flyable;
  uint32_t rulePlayerMarks = 0;  // ground-rule bit 0x4
  uint32_t ruleShowEnemies = 0;  // ground-rule bit 0x100
  int32_t requiredAircraft = 47;
  uint32_t consoleFlag = 0;  // name labels over the aircraft
  uint32_t rule200 = 0;      // ground-rule bit 0x200
  uint32_t spigotOn = 0;     // the server acknowledged the data spigot
  char gamePassword[kGamePasswordSize] = {};
  char directConnect[kDirectConnectSize] = {};  // always terminated
  uint8_t flag330 = 0;
  uint32_t teamCounts[3] = {};
  uint32_t currentTargets[kCurrentTargets] = {kNoTarget, kNoTarget, kNoTarget, kNoTarget,
                                              kNoTarget, kNoTarget, kNoTarget, kNoTarget};
  int32_t slotCount = 1;
  uint32_t teamMarking = 0;  // ground-rule bit 0x40
  uint16_t slotOwner[kMarkingSlots] = {};
  QZ::MaterialList* slotMaterials[kMarkingSlots] = {};

 private:
  void releaseSlot(int slot);
  void announceAssignment(int owner, int slot);
};

GameData& gameData();  // the program's record

// The colour (red in the low byte) of each marking slot.
uint32_t markingColour(int slot);
