#pragma once
// Creates and updates resource volumes: new members are appended as "VBLK"
// blocks after the member data, a stored member of unchanged size is
// rewritten in place, removed members leave the directory (their bytes stay
// until the volume is copied), and the directory is written back when the
// volume is closed.

#include <cstdint>
#include <string>

#include "Core/code/FileRWStream.h"
#include "Core/code/LZHWStream.h"
#include "Core/code/RLEWStream.h"
#include "Core/code/VolumeStream.h"

class VolumeRWStream : public VolumeStream {
 public:
  VolumeRWStream();
  ~VolumeRWStream() override;

  // Opens a volume for update; a missing or empty file becomes a new volume.
  // A file that is not a volume, or whose directory is damaged, is refused
  // and left as it was.
  bool open(const char* fileName);
  // Writes a new empty volume over the file and opens it.
  bool create(const char* fileName);
  // Finishes the open member, writes the directory, closes the file; false
  // when no volume was open or a write failed.
  bool closeVolume();
  bool isOpen() const { return file_.isOpen(); }

  // Starts a member; the volume stream's writes then take its decoded bytes.
  // Size 0 lets the member grow to what is written; another size fixes the
  // room it takes. An unknown compression code is refused.
  bool createItemId(uint32_t id, uint8_t compression, uint32_t size);
  bool createItemName(const char* name, uint8_t compression, uint32_t size);
  // Finishes the open member. A member that could not be written in full is
  // dropped (false); the member it was to replace stays.
  bool closeItem();
  bool removeId(uint32_t id);
  bool removeName(const char* name);

  void close() override;  // closeItem
  void* getMemoryPointer() override;

  bool openItemId(uint32_t id) override;
  bool openItemName(const char* name, bool preferLoose) override;

 private:
  bool createItem(uint32_t id, const char* name, uint8_t compression, uint32_t size);
  bool mapImage();
  void releaseImage();
  void removeEntry(const VolumeEntry* entry);
  void dropFile();  // closes without writing anything

  FileRWStream fileStream_;
  RLEWStream runLengthWriter_;
  LZHWStream lzhWriter_;
  std::string fileName_;
  bool writing_ = false;  // the open member is being written
  VolumeEntry pending_;   // its entry, added to the directory once it is complete
};
