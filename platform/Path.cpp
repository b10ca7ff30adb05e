#include "platform/Path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>

namespace plat {

namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::vector<std::string> splitComponents(std::string_view path) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/' || path[i] == '\\') {
      if (i > start) parts.emplace_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

std::string join(bool absolute, const std::vector<std::string>& parts) {
  std::string out = absolute ? "/" : "";
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += '/';
    out += parts[i];
  }
  if (out.empty()) out = ".";
  return out;
}

bool exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// The entry of `folder` spelled like `name` without regard to case; the
// first in byte order when several differ only in case. Empty when none.
std::string findWithoutCase(const std::string& folder, const std::string& name) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return {};
  std::string best;
  while (dirent* entry = readdir(dir)) {
    std::string_view candidate = entry->d_name;
    if (sameWithoutCase(candidate, name) && (best.empty() || candidate < best)) best = candidate;
  }
  closedir(dir);
  return best;
}

bool statPath(std::string_view path, struct stat& info) {
  return stat(resolvePath(path).c_str(), &info) == 0;
}

}  // namespace

std::string resolvePath(std::string_view path) {
  bool absolute = !path.empty() && (path[0] == '/' || path[0] == '\\');
  std::vector<std::string> parts;
  size_t leadingUps = 0;  // ".." kept at the front of a relative path
  bool missing = false;   // once a component is missing, the rest are too
  for (std::string& part : splitComponents(path)) {
    if (part == ".") continue;
    if (part == "..") {
      if (parts.size() > leadingUps) {
        parts.pop_back();
        // Going back up may lead out of the missing part of the path.
        missing = false;
      } else if (!absolute) {
        parts.push_back(part);
        ++leadingUps;
      }
      continue;
    }
    if (!missing) {
      std::string folder = join(absolute, parts);
      std::string exact = folder == "/" ? "/" + part : folder + "/" + part;
      if (!exists(exact)) {
        std::string found = findWithoutCase(folder, part);
        if (found.empty())
          missing = true;
        else
          part = found;
      }
    }
    parts.push_back(std::move(part));
  }
  return join(absolute, parts);
}

bool makeFolder(std::string_view path) {
  std::string resolved = resolvePath(path);
  if (resolved.empty()) return false;
  for (size_t i = 1; i <= resolved.size(); ++i) {
    if (i == resolved.size() || resolved[i] == '/') {
      std::string prefix = resolved.substr(0, i);
      if (mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
  }
  struct stat info;
  return stat(resolved.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string currentFolder() {
  char buffer[PATH_MAX];
  if (!getcwd(buffer, sizeof buffer)) return {};
  return buffer;
}

bool setCurrentFolder(std::string_view path) {
  if (path.empty()) return false;
  return chdir(resolvePath(path).c_str()) == 0;
}

bool fileExists(std::string_view path) {
  struct stat info;
  return !path.empty() && statPath(path, info) && S_ISREG(info.st_mode);
}

bool folderExists(std::string_view path) {
  struct stat info;
  return !path.empty() && statPath(path, info) && S_ISDIR(info.st_mode);
}

bool removeFile(std::string_view path) {
  if (path.empty()) return false;
  std::string resolved = resolvePath(path);
  struct stat info;
  if (lstat(resolved.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
  return unlink(resolved.c_str()) == 0;
}

bool sameWithoutCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

bool matchesPattern(std::string_view name, std::string_view pattern) {
  // "*.*" means every name, also those without a dot.
  if (pattern == "*.*") pattern = "*";
  size_t n = 0, p = 0;
  size_t starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<FolderEntry> listFolderEntries(std::string_view folder, std::string_view pattern) {
  std::vector<FolderEntry> entries;
  std::string resolved = resolvePath(folder.empty() ? std::string_view(".") : folder);
  DIR* dir = opendir(resolved.c_str());
  if (!dir) return entries;
  while (dirent* entry = readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name == "." || name == ".." || !matchesPattern(name, pattern)) continue;
    struct stat info;
    std::string full = resolved + "/" + std::string(name);
    if (stat(full.c_str(), &info) != 0) continue;  // a dangling link
    FolderEntry item;
    item.name = name;
    item.isFolder = S_ISDIR(info.st_mode);
    item.size = item.isFolder ? 0 : static_cast<uint64_t>(info.st_size);
    entries.push_back(std::move(item));
  }
  closedir(dir);
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return entries;
}

std::vector<std::string> listFolder(std::string_view folder, std::string_view pattern) {
  std::vector<std::string> names;
  for (FolderEntry& entry : listFolderEntries(folder, pattern))
    names.push_back(std::move(entry.name));
  return names;
}

}  // namespace plat
