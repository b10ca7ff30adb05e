#pragma once
// The ways out of the settings screens that end the game being set up: to
// the main menu or out of the shell, the active campaign shut down first.

#include <cstdint>

namespace shell {

inline constexpr int32_t kSaveQuestionText = 276;  // "Do you want to save your changes?"

void LeaveSettingsForMainMenu();
void QuitFromSettings();

}  // namespace shell
