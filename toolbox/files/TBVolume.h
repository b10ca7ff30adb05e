#pragma once
// The open volumes, searched after the plain files when a file is read: packed
// volume files (TBVolumeFormat.h) and plain folders registered as volumes, in
// one list of descending priority (the newest first among equals).
//
// One re-entrant lock guards the list and each volume's last lookup: the
// sound streaming thread searches the volumes while the shell's thread opens
// files.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/File.h"
#include "platform/Sync.h"
#include "toolbox/files/TBVolumeFormat.h"

// Where a member's data lies: the file to open, the absolute offset of the
// data in it and its length.
struct TBMemberPlace {
  std::string path;
  uint32_t offset = 0;
  uint32_t size = 0;
};

class TBVolume {
 public:
  // A path whose last component holds a '.' with something after it is a
  // packed volume file; any other is a folder volume, always accepted.
  static bool Open(const char* path, uint32_t priority);
  static bool Add(const char* path, uint32_t priority) { return Open(path, priority); }
  // Closes every volume of exactly that priority; returns how many.
  static int CloseByPriority(uint32_t priority);
  static void CloseAll();

  // The name as a plain file, else the first volume that has it; the folder
  // volume's file, or the packed volume's file with the member's window.
  static bool FindFile(const char* name, TBMemberPlace* place);
  // The next volume after `after` (null: from the first) that has the name;
  // its last-lookup fields describe the hit. Call with the lock held.
  static TBVolume* Lookup(const char* name, TBVolume* after);
  // Whether an open volume has the name as a member (stored name matching)
  // or as a file of a folder volume.
  static bool HasMember(const char* name);

  // The lock of the volume list, re-entrant.
  static plat::CriticalSection& Lock();

  uint32_t HashName(const char* name);  // with this volume's keys; keeps the hashed name
  bool IsPacked() const { return packed_; }
  const std::string& Path() const { return path_; }
  int16_t Version() const { return version_; }

  // For a packed volume after a hit of Lookup: where the member's data lies
  // in the volume file, checked against the stored name and the file's end.
  // False when the member is absent. Call with the lock held.
  bool ReadMemberWindow(uint32_t* dataOffset, uint32_t* length);
  // For a folder volume: the path of the name in the folder.
  std::string FolderFile(const char* name) const;

 private:
  TBVolume() = default;
  bool ReadHeader();

  uint32_t priority_ = 0;
  bool packed_ = false;
  int16_t version_ = 0;
  std::string path_;
  TBVolumeHashKeys keys_;
  std::vector<uint32_t> hashes_, offsets_;  // the directory
  plat::File file_;                         // held open while the volume is
  int64_t fileSize_ = 0;
  // The last successful lookup, read back by the caller that made it.
  uint32_t lastOffset_ = 0, lastHash_ = 0;
  char lastName_[kTBVolumeHashedNameMax + 1] = {};

  friend struct TBVolumeList;
};
