#include "shell/controls/ShellControls.h"

#include <new>

#include "shell/controls/buttons/KVBitmapControl.h"
#include "shell/controls/buttons/KVRollovers.h"
#include "shell/controls/buttons/KVScrollers.h"
#include "shell/controls/lists/KelvaroStringList.h"

TBIButton* KVMakeControl(TBInterface* owner, uint16_t type, TBFile* stream) {
  switch (type) {
    case kKVStringListType: return new (std::nothrow) KelvaroStringList(owner, type, stream);
    case kKVToggleType:
    case kKVRadioToggleType: return new (std::nothrow) KVRolloverToggle(owner, type, stream);
    case kKVRepeatType: return new (std::nothrow) KVRollRepeat(owner, type, stream);
    case kKVThumbType: return new (std::nothrow) KVScrollThumb(owner, type, stream);
    case kKVBitmapType: return new (std::nothrow) KVBitmapControl(owner, type, stream);
    case kKVSliderType: return new (std::nothrow) KVSlider(owner, type, stream);
    case kKVRolloverType: return new (std::nothrow) KVRollover(owner, type, stream);
    default: return nullptr;
  }
}

bool KVIsControlType(uint16_t type) {
  return type == kKVStringListType || (type >= kKVToggleType && type <= kKVRolloverType);
}
