#include "toolbox/buttons/TBIEditButton.h"

#include "Core/code/LittleEndian.h"
#include "toolbox/base/TBError.h"
#include "toolbox/files/TBFile.h"
#include "toolbox/iface/TBInterface.h"

namespace {
constexpr uint32_t kOldEditData = 18;  // bytes of edit data before version 2000
}

TBIEditButton::TBIEditButton(TBInterface* owner, uint16_t type, TBFile* stream)
    : TBIButton(owner, type, stream) {
  if (stream == nullptr) return;
  uint16_t version = TBInterface::LoadingVersion();
  if (version < kTBIVersionChunks) {
    Skip(stream, kOldEditData);
    return;
  }
  style = version < kTBIVersionWideStyle ? uint32_t(int32_t(ReadI16(stream))) : ReadU32(stream);
  textColour = ReadU32(stream);
  backgroundColour = ReadU32(stream);
}

bool TBIEditButton::Save(TBFile* stream) {
  SaveCommon(stream, false);
  uint8_t data[12];
  putU32(data, style);
  putU32(data + 4, textColour);
  putU32(data + 8, backgroundColour);
  stream->Write(data, sizeof data);
  return TBLastError != kTBErrorWrite;
}
