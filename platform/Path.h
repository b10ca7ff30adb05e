#pragma once
// Paths as the game names them ("data\Multi\x.DAT", ".\gv2sim.ini") turned
// into host paths, and the folder operations that go with them.
//
// Every function here takes a game-style path and resolves it first: both
// '\' and '/' separate, "." and ".." are applied, each component that exists
// is matched without regard to case, and missing components are kept as
// spelled (so new files and folders are created as named).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct FolderEntry {
  std::string name;
  bool isFolder = false;
  uint64_t size = 0;  // bytes, for files
};

std::string resolvePath(std::string_view path);

bool makeFolder(std::string_view path);  // creates missing components; true if it exists after
std::string currentFolder();
bool setCurrentFolder(std::string_view path);
bool fileExists(std::string_view path);  // a file (not a folder)
bool folderExists(std::string_view path);
bool removeFile(std::string_view path);

// Names in `folder` matching `pattern` ('*' and '?', without regard to case;
// "*.*" and "*" match every name), sorted, without "." and "..".
std::vector<std::string> listFolder(std::string_view folder, std::string_view pattern);
std::vector<FolderEntry> listFolderEntries(std::string_view folder, std::string_view pattern);

// The wildcard match listFolder uses, on its own.
bool matchesPattern(std::string_view name, std::string_view pattern);

// Whether two names are the same without regard to the case of A-Z, the way
// path components are matched.
bool sameWithoutCase(std::string_view a, std::string_view b);

}  // namespace plat
