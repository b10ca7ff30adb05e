#pragma once
// A player record as the pilot screens show it: names, figures, aircraft,
// call sign and photo, each in a control of the screen's own.

#include <cstddef>
#include <cstdint>

namespace roster {
struct PlayerRecord;
}

namespace shell {

inline constexpr int32_t kCustomTextId = 307, kPaintTextId = 308, kPhotosTextId = 309;
inline constexpr int32_t kSoundsTextId = 310;

struct PilotSummaryIds {
  uint32_t name, photo, firstFigure, secondFigure, ratio, aircraft, callSign;
};

// The record's two whole-number figures and its decimal one.
int32_t PilotFirstFigure(const roster::PlayerRecord& record);
int32_t PilotSecondFigure(const roster::PlayerRecord& record);
float PilotRatio(const roster::PlayerRecord& record);

// Whether a name read from a player file is a bare file name: not empty, no
// folder separator or drive, and not a folder's own name.
bool IsBareFileName(const char* name);
// The file of a custom picture or sound, "Custom\<folder>\<name>", for the
// shell text naming the folder; false (out empty) for a name that is not bare.
bool CustomFilePath(int32_t folderTextId, const char* name, char* out, size_t size);
// The photo's file: the stock "PLTnnn0.bmp" or the custom one; false (out
// empty) for no photo or a custom name that is not bare.
bool PilotPhotoFile(const roster::PlayerRecord& record, char* out, size_t size);

void ShowPilotSummary(const roster::PlayerRecord& record, const PilotSummaryIds& ids);

}  // namespace shell
