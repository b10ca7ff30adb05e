/*
 * Turns a player record into the texts and photo of a pilot screen. ShowPilotSummary formats each
 * value into one shared buffer and sends it to the control whose id the caller gave, an id of 0
 * meaning the screen has no such control. The figures are read by byte offset, and the photo's
 * file name is built either from a stock number or from a custom name that must pass
 * IsBareFileName.
 */
#include "shell/flynowscreen/PilotSummary.h"

#include <cstdio>
#include <cstring>

#include "shell/controls/buttons/KVBitmapControl.h"
#include "shell/roster/PlayerRecord.h"
#include "shell/strings/ShellStrings.h"
#include "shell/text/KVTextControl.h"
#include "toolbox/hotspots/TBHotspot.h"

namespace shell {

namespace {

// Where the figures sit in the record.
constexpr size_t kFirstFigureAt = 1712, kSecondFigureAt = 1716, kRatioAt = 1728;

// Copies the bytes out, so neither alignment nor the type declared at that place matters. The
// offsets are tied to the record's layout: a member moved in PlayerRecord would make these reads
// return other data.
template <typename T>
T readAt(const roster::PlayerRecord& record, size_t offset) {
  T value;
  std::memcpy(&value, reinterpret_cast<const uint8_t*>(&record) + offset, sizeof value);
  return value;
}

void setText(uint32_t id, const char* text) {
  if (id != 0) KVTextSetText(id, text);
}

}  // namespace

int32_t PilotFirstFigure(const roster::PlayerRecord& record) {
  return readAt<int32_t>(record, kFirstFigureAt);
}
int32_t PilotSecondFigure(const roster::PlayerRecord& record) {
  return readAt<int32_t>(record, kSecondFigureAt);
}
float PilotRatio(const roster::PlayerRecord& record) { return readAt<float>(record, kRatioAt); }

bool IsBareFileName(const char* name) {
  if (name == nullptr || name[0] == '\0') return false;
  // These two contain no separator and would pass the test below, yet they name folders.
  if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  return std::strpbrk(name, "/\\:") == nullptr;
}

bool CustomFilePath(int32_t folderTextId, const char* name, char* out, size_t size) {
  if (size > 0) out[0] = '\0';
  if (!IsBareFileName(name)) return false;
  char custom[64] = {}, folder[64] = {};
  GetShellString(kCustomTextId, custom, sizeof custom);
  GetShellString(folderTextId, folder, sizeof folder);
  const int n = std::snprintf(out, size, "%s\\%s\\%s", custom, folder, name);
  // snprintf returns the full length without the terminator, so a 20-character path needs a size
  // of 21. A cut path is emptied instead of being passed on as another file's name.
  if (n < 0 || size_t(n) >= size) {
    if (size > 0) out[0] = '\0';
    return false;
  }
  return true;
}

bool PilotPhotoFile(const roster::PlayerRecord& record, char* out, size_t size) {
  if (size > 0) out[0] = '\0';
  // Tested before the sign, so the custom marker works whatever its value.
  if (record.photo == roster::kCustomPhoto)
    return CustomFilePath(kPhotosTextId, record.photoFile, out, size);
  if (record.photo < 0) return false;
  // Pads to three digits and adds a zero: photo 7 gives "PLT0070.bmp".
  std::snprintf(out, size, "PLT%.3d0.bmp", int(record.photo));
  return true;
}

void ShowPilotSummary(const roster::PlayerRecord& record, const PilotSummaryIds& ids) {
  char text[96];
  std::snprintf(text, sizeof text, "%s %s", record.firstName, record.lastName);
  setText(ids.name, text);
  std::snprintf(text, sizeof text, "%d", int(PilotFirstFigure(record)));
  setText(ids.firstFigure, text);
  std::snprintf(text, sizeof text, "%d", int(PilotSecondFigure(record)));
  setText(ids.secondFigure, text);
  std::snprintf(text, sizeof text, "%.1f", double(PilotRatio(record)));
  setText(ids.ratio, text);
  // Clears the ratio's digits, which would otherwise appear as the aircraft if the lookup wrote
  // nothing.
  text[0] = '\0';
  GetAircraftName(int32_t(record.paintShown), text, sizeof text, 1);
  setText(ids.aircraft, text);
  setText(ids.callSign, record.callSign);
  if (ids.photo == 0) return;
  char photo[300];
  if (PilotPhotoFile(record, photo, sizeof photo) && KVBitmapSetFile(ids.photo, photo)) {
    TBHotspot::SetRedraw(1, ids.photo, 0);
    return;
  }
  // Reached without a photo file or when setting it failed; releasing the bitmap keeps the
  // previous pilot's picture from standing beside this record.
  KVBitmapRelease(ids.photo);
  TBHotspot::SetRedraw(1, ids.photo, 0);
}

}  // namespace shell
