#include "toolbox/files/TBDirectory.h"

#include <algorithm>
#include <string>

#include "platform/Path.h"
#include "toolbox/base/TBString.h"
#include "toolbox/files/TBPath.h"

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// Whether the last '.' comes after the last separator: the path names a file.
bool namesFile(const std::string& path) {
  const size_t dot = path.rfind('.');
  const size_t slash = path.find_last_of("/\\");
  return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

}  // namespace

bool TBSetCurrentDirectory(const char* path) {
  if (!path || !*path) return false;
  if (plat::setCurrentFolder(path)) return true;
  return namesFile(path) && plat::setCurrentFolder(std::string(path) + "/..");
}

const char* TBGetDirectoryPart(const char* path) {
  static std::string buffer;
  if (!path) return nullptr;
  buffer.assign(path, size_t(TBGetFileName(path) - path));
  return buffer.c_str();
}

int TBGetDriveDirectory(int drive, char* output) {
  if (!output || drive != 0) return 0;
  const std::string folder = plat::currentFolder();
  if (folder.empty()) return 0;
  TBStrNCpy(output, folder.c_str(), kTBDriveDirectoryMax - 1);
  output[std::min(folder.size(), kTBDriveDirectoryMax - 1)] = '\0';
  return 1;
}

const char* TBMakeRelativePath(const char* baseIn, const char* pathIn) {
  static std::string result;
  if (!pathIn) return nullptr;
  std::string base = TBAbsolutePath(baseIn && *baseIn ? baseIn : ".");
  const std::string path = TBAbsolutePath(pathIn);
  if (namesFile(base) && !plat::folderExists(base)) base.erase(base.find_last_of("/\\"));
  if (base.empty() || !isSeparator(base.back())) base += '/';

  size_t i = 0;
  while (i < base.size() && i < path.size() && lowerAscii(base[i]) == lowerAscii(path[i])) ++i;
  if (i < path.size() && path[i] == '.' && i > 0 && !isSeparator(path[i - 1])) --i;
  // Back to the last separator before the point where they part.
  size_t common = i;
  while (common > 0 && !isSeparator(base[common - 1])) --common;
  if (common == 0) {
    result = path;
    return result.c_str();
  }
  --common;                                                      // at the separator
  while (common > 0 && isSeparator(base[common - 1])) --common;  // a doubled separator
  if (common == 0) {                                             // they share only the root
    result = path;
    return result.c_str();
  }
  result.clear();
  for (size_t k = common + 1; k < base.size(); ++k)
    if (isSeparator(base[k])) result += "../";
  size_t rest = common + 1;
  while (rest < path.size() && isSeparator(path[rest])) ++rest;
  result += path.substr(std::min(rest, path.size()));
  return result.c_str();
}
