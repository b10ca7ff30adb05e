#pragma once
// The chunks of GUI files: "PCTL" for a control, "PDLG" for a dialog with
// its controls and child dialogs, "PGUI" for a whole GUI; each holds "head"
// (the count of the chunks behind it) and "data" (the 48-byte record).

#include <cstdint>

#include "Core/code/StreamIO.h"

class GUIControl;
class GUIDialog;

namespace guichunk {
inline constexpr uint32_t kGui = makeTag("PGUI");
inline constexpr uint32_t kDialog = makeTag("PDLG");
inline constexpr uint32_t kControl = makeTag("PCTL");
inline constexpr uint32_t kHead = makeTag("head");
inline constexpr uint32_t kData = makeTag("data");
inline constexpr uint32_t kStrings = makeTag("PSTR");
inline constexpr uint32_t kCountMask = 0xFFFFFF;  // the high byte of the count is ignored
// Body of a chunk without its class's extra data: "head" and "data" with the record.
inline constexpr uint32_t kBaseBody = 68;
// Dialogs nested deeper are refused.
inline constexpr int kMaxDialogDepth = 32;
}  // namespace guichunk

// One object from its chunk header on; none when the chunk is not of that
// kind, announces no chunks, or is malformed or cut short.
GUIControl* readGUIControl(StreamIO& stream);
GUIDialog* readGUIDialog(StreamIO& stream);

// The bodies, for readers that have read the header: `ok` is false when the
// stream can no longer be trusted to stand on a chunk boundary.
template <typename T>
struct GUIReadResult {
  T* object = nullptr;
  bool ok = false;
};
GUIReadResult<GUIControl> readGUIControlBody(StreamIO& stream, uint32_t length);
GUIReadResult<GUIDialog> readGUIDialogBody(StreamIO& stream, uint32_t length, int depth);

bool writeChunkHeader(StreamIO& stream, uint32_t tag, uint32_t length);
