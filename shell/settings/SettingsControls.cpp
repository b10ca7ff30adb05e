#include "shell/settings/SettingsControls.h"

#include "toolbox/iface/TBIButton.h"

namespace shell {

void ShowSettingsControl(uint32_t id, bool shown) {
  if (shown) {
    TBHotspot::ClearFlags(kTBHotHidden | kTBHotDisabled, id, 0);
    TBHotspot::SetRedraw(1, id, 0);
    return;
  }
  // What a control covered shows again once it is hidden.
  if (!(TBHotspot::GetFlags(id, 0) & kTBHotHidden)) TBIButton::EraseBackground(id);
  TBHotspot::SetFlags(kTBHotHidden | kTBHotDisabled, id, 0);
}

}  // namespace shell
