// The picture picker ("SelectPAP.tbi"): a modal list of the photos, the
// painted aircraft or the nose arts, "none" first, with a sample of the row
// chosen; OK answers the row (less one, so "none" is -1), cancel -2.
#include <string>

#include "shell/controls/buttons/KVBitmapControl.h"
#include "shell/controls/buttons/KVScrollers.h"
#include "shell/controls/lists/KelvaroStringList.h"
#include "shell/frame/ShellFrame.h"
#include "shell/loop/ShellLoop.h"
#include "shell/pilotdata/PilotDataParts.h"
#include "shell/pilotdata/PilotDataScreen.h"
#include "shell/screens/Screens.h"
#include "shell/strings/ShellStrings.h"
#include "toolbox/iface/TBIButton.h"
#include "toolbox/input/TBInput.h"
#include "toolbox/window/TBWindow.h"

namespace shell {

using namespace pilot_data;

namespace {

// Offers one modal list for three kinds of picture. SelectPAP turns the calling control's id into
// gKind and starts the dialog, whose setup and handler read the kind back from there. pickerSetup
// fills the list and shows the current choice's sample; pickerHandler then serves the list, the
// scroll buttons, OK and cancel until endPicker closes the dialog with a result. Row 0 is the
// "none" row, so an entry's row is its index plus one. The enumerators' values are added to
// control ids and frame numbers, so they must keep the order of both.
enum class Kind { kPhoto = 0, kPlane = 1, kNoseArt = 2 };
constexpr char kNoPhotoText[] = "No Photo", kNoNoseArtText[] = "No Nose Art";
Kind gKind = Kind::kPhoto;
// Cleared before the dialog and set by its setup, so afterwards it tells whether the picker came
// up at all.
bool gShown = false;

uint32_t sampleOf(Kind kind) { return kPickerSample + uint32_t(kind); }

void showSample(int32_t row) {
  const uint32_t sample = sampleOf(gKind);
  const ScreenState& s = State();
  std::string file;
  // For row 0 this wraps to a huge value, which is harmless because entry is only used when row is
  // above 0.
  const size_t entry = size_t(row - 1);
  if (row > 0) {
    switch (gKind) {
      case Kind::kPhoto:
        if (entry < s.photos.size()) file = PhotoFile(s.photos[entry]);
        break;
      case Kind::kNoseArt:
        if (entry < s.noseArts.size()) file = NoseArtFile(s.noseArts[entry]);
        break;
      case Kind::kPlane:
        if (entry < std::size(kPaintTypes)) file = PlanePaintFile(kPaintTypes[entry]);
        break;
    }
  }
  // A row without a file and a file that can't be set both release the sample, so the previous
  // row's picture doesn't stay beside the new row.
  if (file.empty() || !KVBitmapSetFile(sample, file.c_str())) KVBitmapRelease(sample);
  TBHotspot::SetRedraw(1, sample, 0);
}

// Adds the rows in the order showSample indexes them and returns the row to select. The stored
// index plus one is that row, so photo 4 selects row 5 and no entry selects row 0.
int32_t fill(KelvaroStringList& list) {
  const ScreenState& s = State();
  char name[64] = {};
  int32_t current = 0;
  switch (gKind) {
    case Kind::kPhoto:
      list.AddString(kNoPhotoText, 0);
      for (const PictureEntry& e : s.photos) list.AddString(PhotoEntryName(e).c_str(), 0);
      current = s.photo + 1;
      break;
    case Kind::kPlane:
      GetAircraftName(int32_t(kNoPlane), name, sizeof name, 1);
      list.AddString(name, 0);
      for (uint32_t type : kPaintTypes) {
        // Emptied before each lookup, so a lookup that writes nothing can't repeat the previous
        // aircraft's name.
        name[0] = '\0';
        GetAircraftName(int32_t(type), name, sizeof name, 1);
        list.AddString(name, 0);
      }
      current = s.planeIndex + 1;
      break;
    case Kind::kNoseArt:
      list.AddString(kNoNoseArtText, 0);
      for (const PictureEntry& e : s.noseArts) list.AddString(NoseArtEntryName(e).c_str(), 0);
      current = s.noseArt + 1;
      break;
  }
  // An index that no longer fits the list falls back to the "none" row.
  return current >= 0 && current < list.count ? current : 0;
}

int32_t pickerSetup(ProgInterface*, const char*) {
  gShown = true;
  for (Kind k : {Kind::kPhoto, Kind::kPlane, Kind::kNoseArt})
    k == gKind ? Show(sampleOf(k)) : Hide(sampleOf(k));
  for (uint32_t title : {kPickerTitle, kPickerSubtitle})
    TBIButton::SetFrame(title, TBIButton::GetFirstFrame(title) + int32_t(gKind));
  KVThumbLink(kPickerThumb, kPickerList);
  KelvaroStringList* list = KVAsStringList(kPickerList);
  if (list == nullptr) return 0;
  list->Clear();
  const int32_t row = fill(*list);
  list->SetSelection(row);
  const bool scrolls = list->count > list->rowsPerPage;
  for (uint32_t id : {kPickerUp, kPickerDown, kPickerThumb}) scrolls ? Show(id) : Hide(id);
  if (scrolls) {
    // The top row is held to lastTop(), so the last page stays full: with a lastTop() of 12, row 5
    // is put at the top but row 15 is shown with row 12 there.
    KVListSetTop(kPickerList, row < list->lastTop() ? row : list->lastTop());
    KVThumbSync(kPickerThumb);
  }
  TBHotspot::SetCapture(kPickerList);
  showSample(row);
  // The frame sorts after the titles and the buttons, so the first frame
  // paints it over them: they are painted once more on the next.
  for (uint32_t id : {kPickerTitle, kPickerSubtitle, kPickerOk, kPickerCancel})
    TBHotspot::SetRedraw(2, id, 0);
  return 0;
}

// The window to close is found through the control's buffer, so id must name a control of the
// picker itself. The capture taken in pickerSetup is released before the dialog ends.
void endPicker(uint32_t id, intptr_t result) {
  if (KelvaroStringList* list = KVAsStringList(kPickerList)) list->Clear();
  if (TBHotspot::Captured() != nullptr) TBHotspot::SetCaptured(nullptr);
  if (TBHotspot* button = TBHotspot::Find(id, 0))
    TBWindow::EndDialog(TBWindowOfBuffer(button->buffer), result);
}

uint32_t pickerHandler(uint32_t id, uint32_t events) {
  const KelvaroListBox* list = KVAsList(kPickerList);
  switch (id) {
    case kPickerOk:
      // Row 3 answers 2 and row 0 answers -1. Without a list or a selection the answer is
      // kPickedNone.
      endPicker(id, list != nullptr && list->selection >= 0 ? list->selection - 1 : kPickedNone);
      break;
    case kPickerCancel: endPicker(id, kPickCancelled); break;
    case kPickerList:
      if (list != nullptr) showSample(list->selection);
      break;
    case kPickerUp:
    case kPickerDown:
      id == kPickerUp ? KVListScrollUp(kPickerList) : KVListScrollDown(kPickerList);
      KVThumbSync(kPickerThumb);
      break;
    default: break;
  }
  return events;
}

}  // namespace

int32_t SelectPAP(uint32_t pickerId) {
  switch (pickerId) {
    case kPhotoPick: gKind = Kind::kPhoto; break;
    case kPlanePick: gKind = Kind::kPlane; break;
    case kNoseArtPick: gKind = Kind::kNoseArt; break;
    default: return kPickedNone;
  }
  gShown = false;
  const intptr_t result =
      DoModalInterface(kPicturePickerFile, pickerHandler, pickerSetup, &TheShellLoop());
  // A picker that never came up answers as a cancel.
  return gShown ? int32_t(result) : kPickCancelled;
}

}  // namespace shell
