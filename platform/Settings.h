#pragma once
// The program's few machine settings (what a Windows program keeps in the
// registry), kept in one INI file: a key path such as
// "Software\Publisher\Product" is a section, a value name is a key in it.
//
// The file is "settings.ini" in the user's configuration folder
// ($XDG_CONFIG_HOME/ulmara, else $HOME/.config/ulmara). A missing file or
// value reads as missing.

#include <optional>
#include <string>
#include <string_view>

namespace plat {

std::optional<std::string> readSetting(std::string_view keyPath, std::string_view name);
bool writeSetting(std::string_view keyPath, std::string_view name, std::string_view value);

// Where the settings live. Tests point the store at a file of their own;
// an empty path restores the default.
std::string settingsFile();
void setSettingsFile(std::string_view path);

// The user's configuration folder for this program (not created here).
std::string userConfigFolder();

}  // namespace plat
