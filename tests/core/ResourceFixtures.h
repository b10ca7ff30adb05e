#pragma once
// Volumes for the resource tests, made with the pvol tool from files written
// into a temporary folder.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace resourcefixtures {

struct Member {
  std::string name;  // the member's name in the volume
  std::string contents;
  const char* compression = "none";  // none, rle or lzh
};

inline std::string quoted(const std::string& text) {
  std::string result = "'";
  for (char c : text) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return result + "'";
}

// The tool is built next to the tests: <build>/tools/pvol beside <build>/tests.
inline std::string pvolPath() {
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  return (self.parent_path().parent_path() / "tools" / "pvol" / "pvol").string();
}

// Makes the volume `volume` (a name inside the folder) holding the members;
// true when every pvol run succeeded.
inline bool makeVolume(const testsupport::TempFolder& folder, const std::string& volume,
                       const std::vector<Member>& members) {
  std::filesystem::create_directories(std::filesystem::path(folder.file(volume)).parent_path());
  const std::string target = quoted(folder.file(volume));
  if (std::system((quoted(pvolPath()) + " create " + target + " >/dev/null").c_str()) != 0)
    return false;
  int n = 0;
  for (const Member& m : members) {
    const std::string source = "member-source-" + std::to_string(n++);
    folder.write(source, m.contents);
    const std::string command = quoted(pvolPath()) + " add " + target + " " +
                                quoted(folder.file(source)) + " --name " + quoted(m.name) +
                                " --compress " + m.compression + " >/dev/null";
    const bool ok = std::system(command.c_str()) == 0;
    std::filesystem::remove(folder.file(source));
    if (!ok) return false;
  }
  return true;
}

// Text that compresses: runs and repeats.
inline std::string compressible(size_t size, char seed) {
  std::string text;
  while (text.size() < size)
    text += std::string(7, seed) + "repeat " + char(seed + text.size() % 5);
  text.resize(size);
  return text;
}

}  // namespace resourcefixtures
