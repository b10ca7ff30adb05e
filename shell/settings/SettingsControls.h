#pragma once
// Shown or hidden (and then disabled) controls of the settings screens.

#include <cstdint>

namespace shell {

void ShowSettingsControl(uint32_t id, bool shown);

}  // namespace shell
