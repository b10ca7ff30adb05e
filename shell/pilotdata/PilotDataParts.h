#pragma once
// The Pilot Data screen's parts, shared by its files.

#include <cstdint>
#include <vector>

#include "shell/controls/lists/KVDropList.h"
#include "shell/controls/menus/DropMenu.h"
#include "shell/controls/pages/ScreenPages.h"
#include "shell/pilotdata/PilotDataIds.h"
#include "shell/pilotdata/PilotPictures.h"

namespace flynow {
class Campaign;
}
namespace roster {
struct PlayerRecord;
}

namespace shell::pilot_data {

struct ScreenState {
  flynow::Campaign* campaign = nullptr;
  roster::PlayerRecord* record = nullptr;
  PageChange pages;  // page 0 over its art, pages 1 and 2 over theirs
  std::vector<PictureEntry> photos, noseArts;
  int32_t photo = kNoEntry, noseArt = kNoEntry;
  int32_t planeIndex = kNoEntry;  // into kPaintTypes
  uint32_t planeType = kNoPlane;
  bool changed = false, newPlayer = false;
  KVDropList sounds;
  DropMenu menu;
};
ScreenState& State();

void Show(uint32_t id);
void Hide(uint32_t id);

// The choices: an index of the list (kNoEntry for none) chosen and shown;
// other values show the choice as it is.
void ChoosePhoto(int32_t index);
void ChooseNoseArt(int32_t index);
void ChoosePlane(uint32_t type);
void StepPhoto(int32_t direction);
void StepNoseArt(int32_t direction);
void StepPlane(int32_t direction);
void FillSounds();
const char* ChosenSound();  // null for none

// Page 0's controls by the toggles and the nose art.
void ShowPhraseControls();
void ShowSoundControls();

}  // namespace shell::pilot_data
