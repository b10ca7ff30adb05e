#include "app/rooms/RoomStart.h"

#include "app/rooms/GameResources.h"
#include "app/rooms/RoomSim.h"
#include "app/rooms/StartProgressBar.h"
#include "services/display/syDisplay.h"
#include "services/frame/GameGlobals.h"
#include "services/frame/HelpSystem.h"
#include "services/frame/MainWindow.h"
#include "services/frame/RoomManager.h"
#include "services/input/DefaultRemaps.h"
#include "services/input/EventHandlers.h"
#include "services/input/RemapContexts.h"
#include "services/prefs/GamePreferences.h"
#include "services/sound/Sound.h"

#include "Core/code/ResourceStream.h"

#include "simview/gui/GUIFactory.h"
#include "simview/gui/GUIManager.h"
#include "simview/objects/TDShapeObject.h"
#include "terrain/sim/SimTerrain.h"
#include "world/binding/ClassBinders.h"
#include "world/tables/ObjectTypeTable.h"

#include <cstdlib>
#include <ctime>

namespace {

uint32_t setUpDoneFlag = 0;

constexpr uint32_t kMenuRemaps = 8;
constexpr uint32_t kInterfaceRemaps = 7;
constexpr uint32_t kPrimaryLanguageMask = 0x3FF;

// The screen shake holds still while the game is paused or a dialog of the
// in-flight GUI is open.
class FlightShakeHold final : public ScreenShakeHold {
 public:
  bool held() override { return simGuiIsOpen() || RMRoomSim::framePaused(); }
};
FlightShakeHold shakeHold;

int toggleUnusedPreference(const InputEvent&) {
  prefs::flipUnusedToggle();
  return 1;
}

// The devices, the menu display of 800 x 600 in a window and the simulation
// display from the preferences; false (the user was told) when no device
// gives a display surface.
bool setUpDisplay() {
  if (!syInitDisplay()) return false;
  sySetWindowMode(800, 600, kDisplayWindowed);
  sySetDisplayModeFromPreferences();
  syUseSimDisplayMode(false);
  return true;
}

}  // namespace

int onHelpCommand(const InputEvent&) {
  helpSystem().requestHelp();
  return 1;
}

bool RMStart::setUpDone() { return setUpDoneFlag != 0; }

void RMStart::Enter() {
  openSlotVolumes();
  sfxSetSoundSource(gameResourceSoundSource());
  sfxLoadSoundTable();
  addGameVolumes();

  evEnableDispatch();
  evBuildDefaultRemaps(ResourceStream::getLanguage() & kPrimaryLanguageMask);
  evActivateContext(kMenuRemaps);
  evActivateContext(kInterfaceRemaps);  // activated last, so searched first

  if (!setUpDoneFlag) SetUpOnce();
  RMMenuRoomBase::Enter();
}

void RMStart::DrawProgress(int percent) { drawStartProgressBar(percent); }

void RMStart::SetUpOnce() {
  registerExtendedGUITypes();
  sySetScreenShakeHold(&shakeHold);
  if (!setUpDisplay()) {
    // Without a display the program cannot go on: the next frame leaves
    // through the quit room.
    setWindowQuitFlag(true);
    return;
  }
  evRegisterHandler(kHelpEvent, onHelpCommand, 1);
  evRegisterHandler(kUnusedToggleEvent, toggleUnusedPreference, 1);
  setUpDoneFlag = 1;
}

void RMStart::Frame() {
  if (!loadingProgress(true, 0.0f)) return;
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  int r1 = std::rand(), r2 = std::rand(), r3 = std::rand();
  gameGlobals().seedRandom(r1, r2, r3);

  // The bullet holes' shapes, once a run.
  TDShapeObject::setResourceManager(&gameResources());
  TDShapeObject::preloadBulletHoles();
  // A missing or refused table leaves it empty: ground objects take their defaults.
  ObjectTypeTable::load();
  if (!loadingProgress(false, 50.0f)) return;

  // The world's classes are bound, then the terrain's start hook runs.
  bindWorldClasses(gameGlobals().getEntityWorld());
  simTerrainSetManager(gameResources());
  if (!loadingProgress(false, 100.0f)) return;

  gameGlobals().getTransData().quitRequested = 0;
  rmRequestRoom(kRoomShell);
}

void RMStart::Exit() {
  RMMenuRoomBase::Exit();
  evDeactivateContext(kMenuRemaps);
}
