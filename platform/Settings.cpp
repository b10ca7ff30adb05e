/*
 * Finds the INI file that holds the settings and hands each read and write on to the Ini
 * functions. Both first ask settingsFile for the path, which prefers the override and otherwise
 * rebuilds the default from the environment, so no path is cached between calls. The mutex guards
 * only the override string and is free again before the file is touched.
 */
#include "platform/Settings.h"

#include "platform/Ini.h"
#include "platform/Path.h"

#include <pwd.h>
#include <unistd.h>
#include <cstdlib>
#include <mutex>

namespace plat {

namespace {

std::mutex overrideLock;
std::string overridePath;

// Ini reads give the default for a missing key; this one cannot be a value.
constexpr std::string_view kMissing = "\n";

}  // namespace

std::string userConfigFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative value is passed over just like an empty one.
  if (config && *config == '/') return std::string(config) + "/ulmara";
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    // With HOME unset or empty, the password database gives the folder.
    const passwd* user = getpwuid(getuid());
    home = user ? user->pw_dir : nullptr;
  }
  if (!home || !*home) return {};
  return std::string(home) + "/.config/ulmara";
}

std::string settingsFile() {
  {
    std::lock_guard<std::mutex> hold(overrideLock);
    if (!overridePath.empty()) return overridePath;
  }
  std::string folder = userConfigFolder();
  return folder.empty() ? std::string() : folder + "/settings.ini";
}

void setSettingsFile(std::string_view path) {
  std::lock_guard<std::mutex> hold(overrideLock);
  overridePath = path;
}

std::optional<std::string> readSetting(std::string_view keyPath, std::string_view name) {
  std::string file = settingsFile();
  if (file.empty()) return {};
  std::string value = readIniString(file, keyPath, name, kMissing);
  if (value == kMissing) return {};
  return value;
}

bool writeSetting(std::string_view keyPath, std::string_view name, std::string_view value) {
  std::string file = settingsFile();
  if (file.empty()) return false;
  size_t slash = file.rfind('/');
  // A bare name or "/x.ini" (slash at 0) has no folder to make.
  if (slash != std::string::npos && slash > 0 && !makeFolder(file.substr(0, slash))) return false;
  return writeIniString(file, keyPath, name, value);
}

}  // namespace plat
