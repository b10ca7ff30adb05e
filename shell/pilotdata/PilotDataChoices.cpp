// The Pilot Data screen's pictures and sound: the photo, the aircraft whose
// paint is shown and the nose art, each stepped through "none" and its
// entries, and the custom sound picked from its drop-down list.
#include <cstring>

#include "shell/controls/buttons/KVBitmapControl.h"
#include "shell/controls/lists/KelvaroStringList.h"
#include "shell/pilotdata/PilotDataParts.h"
#include "shell/roster/PlayerRecord.h"
#include "shell/text/KVTextControl.h"
#include "toolbox/hotspots/TBHotspot.h"
#include "toolbox/iface/TBIButton.h"

namespace shell::pilot_data {

namespace {

// Keeps the screen's choices in the one ScreenState and brings the controls into line with them.
// The step functions work out the next index and hand it to the matching choose function, which
// stores a value in range, marks the screen changed and loads or releases the picture. The sound
// works differently: its choice lives in the list's selection, which FillSounds sets from the
// record and ChosenSound reads back.
constexpr int32_t kPaintCount = int32_t(std::size(kPaintTypes));
constexpr char kNoSound[] = "None";

// One step through none (kNoEntry) and 0 to count - 1, either way round.
int32_t step(int32_t index, int32_t count, int32_t direction) {
  if (count <= 0) return kNoEntry;
  // With three entries, forward steps run none, 0, 1, 2, none.
  if (direction > 0) return index == kNoEntry ? 0 : (index >= count - 1 ? kNoEntry : index + 1);
  // With three entries, backward steps run none, 2, 1, 0, none. The step from 0 relies on kNoEntry
  // being -1.
  return index == kNoEntry ? count - 1 : index - 1;
}

}  // namespace

ScreenState& State() {
  static ScreenState s;
  return s;
}

void Show(uint32_t id) {
  TBHotspot::ClearFlags(kTBHotHidden | kTBHotDisabled, id, 0);
  TBHotspot::SetRedraw(1, id, 0);
}

void Hide(uint32_t id) {
  if (TBHotspot::Find(id, 0) == nullptr) return;
  // The erase comes before the flag is set and is skipped for a control already hidden, so
  // whatever is now drawn in its place is left alone.
  if (!(TBHotspot::GetFlags(id, 0) & kTBHotHidden)) TBIButton::EraseBackground(id);
  TBHotspot::SetFlags(kTBHotHidden | kTBHotDisabled, id, 0);
}

void ChoosePhoto(int32_t index) {
  ScreenState& s = State();
  s.changed = true;
  // The size is cast to a signed type because comparing kNoEntry with an unsigned size would turn
  // it into a huge value.
  if (index >= kNoEntry && index < int32_t(s.photos.size())) s.photo = index;
  if (s.photo == kNoEntry) {
    KVBitmapRelease(kPhoto);
  } else {
    KVBitmapSetFile(kPhoto, PhotoFile(s.photos[size_t(s.photo)]).c_str());
  }
  TBHotspot::SetRedraw(1, kPhoto, 0);
}

void ChooseNoseArt(int32_t index) {
  ScreenState& s = State();
  s.changed = true;
  if (index >= kNoEntry && index < int32_t(s.noseArts.size())) s.noseArt = index;
  const bool onPage = s.pages.shown == 0;
  if (s.noseArt == kNoEntry) {
    KVBitmapRelease(kNoseArt);
    Hide(kNoseArtLabel);
    Hide(kNoseArtFrame);
    return;
  }
  const PictureEntry& entry = s.noseArts[size_t(s.noseArt)];
  // The picture is set whichever page is up, but the label and frame are shown only on page 0 and
  // only if the file could be set.
  if (KVBitmapSetFile(kNoseArt, NoseArtFile(entry).c_str()) && onPage) {
    TBIButton::SetFrame(kNoseArtLabel, TBIButton::GetFirstFrame(kNoseArtLabel) + entry.custom);
    Show(kNoseArtLabel);
    Show(kNoseArtFrame);
  }
  TBHotspot::SetRedraw(1, kNoseArt, 0);
}

// Takes an aircraft type, not an index, and leaves planeIndex alone. The caller must keep
// planeIndex in step, since StepPlane and the picker's starting row work from it.
void ChoosePlane(uint32_t type) {
  ScreenState& s = State();
  s.changed = true;
  if (type <= kNoPlane) s.planeType = type;
  if (s.planeType == kNoPlane) {
    KVBitmapRelease(kPlane);
  } else {
    KVBitmapSetFile(kPlane, PlanePaintFile(s.planeType).c_str());
  }
  TBHotspot::SetRedraw(1, kPlane, 0);
}

void StepPhoto(int32_t direction) {
  ChoosePhoto(step(State().photo, int32_t(State().photos.size()), direction));
}

void StepNoseArt(int32_t direction) {
  ChooseNoseArt(step(State().noseArt, int32_t(State().noseArts.size()), direction));
}

void StepPlane(int32_t direction) {
  ScreenState& s = State();
  s.planeIndex = step(s.planeIndex, kPaintCount, direction);
  ChoosePlane(s.planeIndex == kNoEntry ? kNoPlane : kPaintTypes[s.planeIndex]);
}

void FillSounds() {
  KelvaroStringList* list = KVAsStringList(kSoundList);
  if (list == nullptr) return;
  list->Clear();
  // The selection is dropped first, so a recorded sound that is no longer in the list leaves
  // nothing selected and the name reads "None".
  list->SetSelection(kKVNoSelection);
  const roster::PlayerRecord* record = State().record;
  for (const std::string& name : ListCustomSounds()) {
    const int32_t row = list->AddString(name.c_str(), 0);
    if (record != nullptr && name == record->soundFile) list->SetSelection(row);
  }
  const char* chosen = ChosenSound();
  KVTextSetText(kSoundName, chosen != nullptr ? chosen : kNoSound);
}

const char* ChosenSound() {
  const KelvaroStringList* list = KVAsStringList(kSoundList);
  if (list == nullptr || list->selection < 0 || list->selection >= list->count) return nullptr;
  return list->GetString(list->selection);
}

}  // namespace shell::pilot_data
