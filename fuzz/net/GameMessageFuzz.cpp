// Game messages of any bytes and length to the client's dispatcher, in a
// network game whose world says every pilot's aircraft and every landmark
// exists, so that the handlers go all the way.

#include "net/game/GameData.h"
#include "net/game/NetGameWorld.h"
#include "net/handlers/NetMessageDispatch.h"
#include "records/PilotManager.h"
#include "records/TransData.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

class EverythingExists : public NetGameWorld {
 public:
  bool inFlight() override { return true; }
  int preFlightState() override { return state; }
  void setPreFlightState(int s) override { state = s; }
  bool aircraftExists(uint32_t) override { return true; }
  bool playerAircraftExists() override { return true; }
  bool landmarkExists(uint32_t) override { return true; }
  int landmarkType(uint32_t index) override { return int(index % 300); }
  int state = 4;
};

EverythingExists world;
int runs = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TransData& block = *TransData::current();
  if (runs++ == 0) {
    block.gameMode = 3;
    block.pilots.SetMasterList(true);
    setNetGameWorld(&world);
  }
  GameData& game = gameData();
  game.gameType = kDadAdoRizuze;
  game.slotCount = data && size > 0 ? int8_t(data[0]) : 8;
  game.spigotOn = 1;
  dispatchNetMessage(data, int(std::min<size_t>(size, 400)));
  if (runs % 64 == 0) {  // joins would otherwise grow the pilot lists without end
    game.resetTextures();
    gamePilotList.Reset();
    block.pilots.Reset();
  }
  return 0;
}
