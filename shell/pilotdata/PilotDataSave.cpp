// What the Pilot Data screen keeps: the record and its file, and the
// campaign's player pilot made again from it; what counts as a change; and
// a new player given up.
#include <cstring>
#include <string_view>

#include "records/GameMode.h"
#include "records/TransData.h"
#include "shell/controls/buttons/KVRollovers.h"
#include "shell/dialogs/MessageBox.h"
#include "shell/flynow/Campaign.h"
#include "shell/frame/ShellFrame.h"
#include "shell/pilotdata/PilotDataParts.h"
#include "shell/pilotdata/PilotDataScreen.h"
#include "shell/roster/PlayerRecord.h"
#include "shell/text/KVTextControl.h"

namespace shell {

using namespace pilot_data;

namespace {

// Carries the screen's contents into the player's record and from there to the file and the
// campaign's pilot. PilotDataSave checks the call sign, asks PilotDataChanged whether there is
// work, fills the record through takeIntoRecord and saves it; only after that does
// replacePlayerPilot build the new pilot from it. A save that fails puts the old record back.
// PilotDataDiscardNew is the other way out and acts only on a new player.
constexpr uint32_t kMultiplayerMode = 3;

// The view points at the control's own text, so it must be used before that text changes. A null
// text reads as empty.
std::string_view text(uint32_t id) {
  const char* t = KVTextGetText(id);
  return t != nullptr ? t : "";
}

// Only the space character counts as blank, so three spaces fail and " A " passes.
bool hasNonSpace(std::string_view s) { return s.find_first_not_of(' ') != std::string_view::npos; }

void copyText(char* field, size_t size, uint32_t id) {
  roster::CopyField(field, size, std::string(text(id)).c_str());
}

// Writes straight into the record and indexes the lists unchecked, so the stored photo and nose
// art must be kNoEntry or valid indices.
void takeIntoRecord(roster::PlayerRecord& r) {
  const ScreenState& s = State();
  copyText(r.firstName, sizeof r.firstName, kFirstName);
  copyText(r.lastName, sizeof r.lastName, kLastName);
  copyText(r.callSign, sizeof r.callSign, kCallSign);
  copyText(r.freeText, sizeof r.freeText, kFreeText);
  if (s.photo == kNoEntry) {
    r.photo = roster::kNoPhoto;
  } else if (const PictureEntry& e = s.photos[size_t(s.photo)]; e.custom) {
    r.photo = roster::kCustomPhoto;
    roster::CopyField(r.photoFile, sizeof r.photoFile, e.file.c_str());
  } else {
    r.photo = StockPhotoNumber(e.file);
  }
  r.paintShown = s.planeType;
  // The three flags are cleared together and set again below where they apply; the record's other
  // flags are kept. A phrase or sound that is switched off loses its flag, but its text stays in
  // the record.
  r.flags &= ~uint32_t(roster::PhraseOn | roster::CustomSoundOn | roster::CustomNoseArt);
  if (KVToggleGet(kPhraseOn)) {
    r.flags |= roster::PhraseOn;
    copyText(r.phrase, sizeof r.phrase, kPhrase);
  }
  const char* sound = ChosenSound();
  // A sound switched on with none chosen is stored as off.
  if (KVToggleGet(kSoundOn) && sound != nullptr) {
    r.flags |= roster::CustomSoundOn;
    roster::CopyField(r.soundFile, sizeof r.soundFile, sound);
  }
  if (s.noseArt == kNoEntry) {
    r.noseArtFile[0] = '\0';
  } else {
    const PictureEntry& e = s.noseArts[size_t(s.noseArt)];
    roster::CopyField(r.noseArtFile, sizeof r.noseArtFile, e.file.c_str());
    if (e.custom) r.flags |= roster::CustomNoseArt;
  }
}

// The player pilot made again under the record's call sign, in the squadron
// places the old one had.
bool replacePlayerPilot(const roster::PlayerRecord& record) {
  TransData* data = ShellTransData();
  if (data == nullptr ||
      (data->gameMode != records::kFlyNowGameMode && data->gameMode != kMultiplayerMode))
    return false;
  KVShell::PilotManager& pilots = data->pilots;
  uint32_t squadron = 0, oldIndex = KVShell::PilotManager::kNoPilotIndex;
  if (KVShell::Pilot* old = pilots.GetPlayerPilot()) {
    // The squadron and list index are read before the old pilot is deleted, as the new one needs
    // both.
    squadron = old->squadron;
    oldIndex = old->listIndex;
    pilots.RemovePilot(old);
    pilots.DeletePilot(old);
  }
  KVShell::Pilot* pilot = pilots.NewPilot(record.callSign);
  if (pilot == nullptr) return false;
  pilot->player = 1;
  pilot->squadron = squadron;
  if (data->gameMode == kMultiplayerMode) {
    pilot->side = 0;
    pilot->aircraftType = record.paintShown;
    pilot->id = record.uniqueId;
  }
  const uint32_t index = pilots.AddPilot(pilot);
  if (index == KVShell::PilotManager::kNoPilotIndex) {
    // A pilot that couldn't be added is in no list, so it has to be deleted here.
    pilots.DeletePilot(pilot);
    return false;
  }
  pilot->listIndex = index;
  // Squadron members are list indices. If the old pilot had index 4 and the new one gets 9,
  // members 2, 4, 6 become 2, 9, 6.
  if (KVShell::KVSquad* squad = data->squadrons.GetSquad(squadron))
    for (uint32_t& member : squad->members)
      if (member == oldIndex) member = index;
  return true;
}

}  // namespace

// Only these four texts are compared with the record; a change to anything else counts only if it
// set the changed flag.
bool PilotDataChanged() {
  const ScreenState& s = State();
  if (s.changed) return true;
  if (s.record == nullptr) return false;
  return text(kFirstName) != s.record->firstName || text(kLastName) != s.record->lastName ||
         text(kCallSign) != s.record->callSign || text(kFreeText) != s.record->freeText;
}

bool PilotDataSave() {
  ScreenState& s = State();
  // Tested before the check for changes, so a blank call sign is refused even on an untouched
  // screen.
  if (!hasNonSpace(text(kCallSign))) {
    ShowMessageId(kMessageOk, kInvalidCallSignText);
    return false;
  }
  if (!PilotDataChanged()) return true;
  if (s.record == nullptr || s.campaign == nullptr) return false;
  // A refused save leaves the record as it was.
  const roster::PlayerRecord before = *s.record;
  takeIntoRecord(*s.record);
  if (!s.campaign->Players().SavePlayer(s.record)) {
    *s.record = before;
    ShowMessageId(kMessageOk, kSaveFailedText);
    return false;
  }
  // Cleared only once the save has succeeded, so after a refused one the choices still count as
  // changed.
  s.changed = false;
  return replacePlayerPilot(*s.record);
}

void PilotDataDiscardNew() {
  ScreenState& s = State();
  if (!s.newPlayer || s.campaign == nullptr || s.record == nullptr) return;
  roster::PlayerMgr& players = s.campaign->Players();
  players.DiscardPlayer(s.record);
  // The record has been given up, so the pointer and the flag are reset with it, and a second call
  // does nothing.
  s.record = nullptr;
  s.newPlayer = false;
  s.campaign->SelectPlayer(0);
}

}  // namespace shell
