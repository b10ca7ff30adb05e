#pragma once
// The ways out of the settings screens that end the game being set up: to
// the main menu or out of the shell, the active campaign shut down first.

namespace shell {

void LeaveSettingsForMainMenu();
void QuitFromSettings();

}  // namespace shell
