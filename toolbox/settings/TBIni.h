#pragma once
// The shell's settings file: an INI file named after the shell library
// ("libKVShell.so" gives "KVShell.ini" beside it, default section
// "KVShell"), else found through the key InstallPath of "QORVEL.INI" in the
// user's configuration folder. Results live in a buffer that the next call
// overwrites.

#include <string>

class TBIni {
 public:
  // Finds the settings file; runs once, on the first call that needs it.
  static void Locate();
  // A null section is the default section, a null file the settings file.
  // A missing key gives the default. A null key gives the section's keys as a
  // NUL-separated list with a final NUL, from TBAlloc (the caller frees it).
  static const char* GetString(const char* section, const char* key, const char* defaultValue,
                               const char* file);
  // The value read with TBAtoi (digits then letters give the digits' number).
  static int GetInt(const char* section, const char* key, int defaultValue, const char* file);
  static bool SetString(const char* section, const char* key, const char* value, const char* file);
  static bool SetInt(const char* section, const char* key, int value, const char* file);

  static const std::string& SettingsPath();
  static const std::string& DefaultSection();

  // The default that marks a missing key: a value reading so counts as missing.
  static constexpr const char* kMissingSentinel = "tirsnf";
  static constexpr size_t kResultSize = 4096;
};
