#pragma once
// A fresh folder for one test, removed with everything in it afterwards.

#include <string>

namespace testsupport {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  // `name` joined to the folder with '/'.
  std::string file(const std::string& name) const;
  // Writes `bytes` to `name` inside the folder (creating sub-folders).
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;

 private:
  std::string path_;
};

// Makes `folder` the current directory for the life of the object.
class ScopedCurrentFolder {
 public:
  explicit ScopedCurrentFolder(const std::string& folder);
  ~ScopedCurrentFolder();
  ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
  ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

 private:
  std::string previous_;
};

// The assembled game folder of this build (program, libraries and data).
std::string gameFolder();

}  // namespace testsupport
