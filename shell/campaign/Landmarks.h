#pragma once
// The landmark table of the current theatre: the places of the map that the
// target list turns into mission targets and planner nodes.

#include <cstddef>
#include <cstdint>

namespace campaign {

inline constexpr size_t kLandmarkNameSize = 40;

struct Landmark {
  uint32_t id;
  uint8_t type;
  uint8_t side;
  float x, y;                        // metres
  float altitude;                    // metres (the file holds feet)
  char name[kLandmarkNameSize + 1];  // at most 40 characters, always terminated
};

class LandmarkTable {
 public:
  static constexpr size_t kCapacity = 500;
  static constexpr uint32_t kNoTheatre = 0xFFFFFFFF;

  // Reads a landmark file: its header's count, then records up to the first
  // short one; a full table stores no more. False when the file does not
  // open, which leaves the table empty and not loaded.
  bool Load(const char* path);
  // The file of a theatre ("Data\LNDMRKS<digit>.DAT"), read again only when
  // the theatre differs from the one loaded or nothing is loaded.
  bool LoadTheatre(uint32_t theatre);
  static void TheatreFileName(uint32_t theatre, char (&name)[32]);
  void Unload();

  const Landmark* First();  // null when empty
  const Landmark* Next();   // null at the end
  uint32_t Count() const { return count_; }
  bool IsLoaded() const { return loaded_; }

 private:
  Landmark entries_[kCapacity] = {};
  uint32_t count_ = 0;
  uint32_t cursor_ = 0;
  uint32_t theatre_ = kNoTheatre;
  bool loaded_ = false;
};

LandmarkTable& landmarkTable();  // the shell's one table

}  // namespace campaign
