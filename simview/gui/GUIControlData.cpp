#include "simview/gui/GUIControlData.h"

#include <cstring>

#include "Core/code/LittleEndian.h"

namespace {
constexpr int kIdAt = 0, kRectAt = 4, kStyleAt = 20, kTypeAt = 24;
}

void encodeGUIControlRecord(const GUIControlData& d, uint8_t out[kGUIControlRecordSize]) {
  std::memset(out, 0, kGUIControlRecordSize);
  putU32(out + kIdAt, d.id);
  const int32_t corners[4] = {d.rect.x0, d.rect.y0, d.rect.x1, d.rect.y1};
  for (int i = 0; i < 4; ++i) putU32(out + kRectAt + 4 * i, uint32_t(corners[i]));
  putU32(out + kStyleAt, d.style);
  putU32(out + kTypeAt, d.typeId);
}

GUIControlData decodeGUIControlRecord(const uint8_t in[kGUIControlRecordSize]) {
  GUIControlData d;
  d.id = getU32(in + kIdAt);
  d.rect = RectI(int32_t(getU32(in + kRectAt)), int32_t(getU32(in + kRectAt + 4)),
                 int32_t(getU32(in + kRectAt + 8)), int32_t(getU32(in + kRectAt + 12)));
  d.style = getU32(in + kStyleAt);
  d.typeId = getU32(in + kTypeAt);
  return d;
}
