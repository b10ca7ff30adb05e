#include "shell/screens/ProgInterface.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <new>
#include <string>

#include "shell/controls/ShellControls.h"
#include "shell/text/KVTextControl.h"
#include "toolbox/base/TBError.h"
#include "toolbox/draw/TBWinBuffer.h"
#include "toolbox/files/TBDirectory.h"
#include "toolbox/iface/TBIButton.h"

namespace shell {

namespace {

constexpr uint16_t kLastToolkitType = kTBIRollover;

TBIButton* makeTextControl(TBInterface* owner, uint16_t type, TBFile* stream) {
  return new (std::nothrow) KVTextControl(owner, type, stream);
}

std::map<uint16_t, ControlMaker>& makers() {
  static std::map<uint16_t, ControlMaker> m = [] {
    std::map<uint16_t, ControlMaker> known{{kTextControlType, makeTextControl}};
    for (uint16_t type = kKVStringListType; type <= 0xFF; ++type)
      if (KVIsControlType(type)) known[type] = KVMakeControl;
    return known;
  }();
  return m;
}

// Where the folder part of a name ends (0 without one).
size_t folderLength(const char* name) {
  size_t end = 0;
  for (size_t i = 0; name[i] != '\0'; ++i)
    if (name[i] == '/' || name[i] == '\\') end = i + 1;
  return end;
}

}  // namespace

void SetControlMaker(uint16_t type, ControlMaker maker) {
  if (maker != nullptr)
    makers()[type] = maker;
  else
    makers().erase(type);
}

TBIButton* ProgInterface::CreateButton(uint16_t type, TBFile* stream) {
  if (type <= kLastToolkitType) return TBInterface::CreateButton(type, stream);
  auto found = makers().find(type);
  if (found == makers().end()) {
    TBDebugPrintf("ProgInterface::CreateButton()\nButton type %d is unsupported.", type);
    TBLastError = kTBErrorButtonType;
    return nullptr;
  }
  return found->second(this, type, stream);
}

const char* ProgInterface::GetButtonTypeName(uint16_t) { return nullptr; }
const char* ProgInterface::GetButtonTypeDescription(uint16_t) { return nullptr; }

ProgInterface* ProgInterface::Create(const char* name, uint32_t type, ScreenHandler handler) {
  if (name == nullptr || name[0] == '\0') return nullptr;
  ProgInterface* iface = new (std::nothrow) ProgInterface;
  if (iface == nullptr) return nullptr;
  // The file's art is named relative to the file's own folder.
  char before[kTBDriveDirectoryMax] = {};
  const bool haveBefore = TBGetDriveDirectory(0, before) == 1;
  const size_t folder = folderLength(name);
  if (folder > 0) TBSetCurrentDirectory(std::string(name, folder).c_str());
  const uint32_t options =
      (type & (interface_type::kOwnBuffer | interface_type::kAtOrigin)) ? kTBILoadAtOrigin : 0;
  const uint32_t loaded = iface->Load(name + folder, options);
  if (haveBefore) TBSetCurrentDirectory(before);
  if (loaded == 0) {
    delete iface;
    TBDebugPrintf("%s Interface Load Failed", name);
    return nullptr;
  }
  TBBuffer* buffer = TBBuffer::Current();
  if (type & interface_type::kOwnBuffer) {
    const int32_t bits =
        buffer != nullptr && !buffer->IsFallback() ? buffer->bytesPerPixel() * 8 : 8;
    const TBRect box = iface->box();
    TBWinBuffer* own = new (std::nothrow) TBWinBuffer(box.width, box.height, bits, true);
    if (own == nullptr || own->pixels() == nullptr) {
      delete own;
      delete iface;
      TBDebugPrintf("Interface Buffer Allocation Failed");
      return nullptr;
    }
    own->SetFlags(kTBRecordDirty);
    buffer = own;
    iface->ownBuffer_ = true;
  }
  iface->SetBuffer(buffer);
  if (buffer != nullptr && !(type & interface_type::kKeepImage)) buffer->Clear(0);
  if (handler != nullptr) {
    for (TBHotspot* h = TBHotspot::Find(0, iface->id()); h != nullptr && h->group == iface->id();
         h = h->next())
      h->logicFunction = handler;
  }
  return iface;
}

ProgInterface::~ProgInterface() {
  TBBuffer* own = ownBuffer_ ? buffer() : nullptr;
  Unload();
  delete own;
}

void PaletteNameOf(const char* interfaceName, char* out, uint32_t size) {
  if (size == 0) return;
  std::string name(interfaceName + folderLength(interfaceName));
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  name += ".pal";
  std::snprintf(out, size, "%s", name.c_str());
}

}  // namespace shell
