#pragma once
// Resource volumes: "PVOL", the u32 offset of the directory, the members as
// "VBLK" blocks (4-byte padding), then the directory: a "vols" block of the
// NUL-terminated names and a "voli" block of 17-byte entries.
//
// VolumeStream holds the directory and the streams of the open member; once
// a member is open the volume stream reads it (position 0 is the member's
// first decoded byte). The reader is VolumeRStream, the writer VolumeRWStream.

#include <cstdint>

#include "Core/code/BlockStream.h"
#include "Core/code/LZHRStream.h"
#include "Core/code/MemRWStream.h"
#include "Core/code/RLERStream.h"
#include "Core/code/StreamIO.h"
#include "Core/code/Vector.h"
#include "Core/code/VolumeEntry.h"
#include "platform/File.h"

class NameMatchList;

class VolumeStream : public StreamIO {
 public:
  VolumeStream();
  ~VolumeStream() override;

  int32_t getStatus() override;  // the open member's; Detached with none
  uint32_t getPosition() override;
  bool setPosition(uint32_t position) override;
  int32_t getCapability(int32_t query) override;
  bool flush() override;
  bool write(uint32_t size, const void* data) override;
  bool read(uint32_t size, void* buffer) override;
  void* getMemoryPointer() override;

  virtual bool openItemId(uint32_t id) = 0;
  virtual bool openItemName(const char* name, bool preferLoose) = 0;
  virtual StreamIO* getItemStreamId(uint32_t id);
  virtual StreamIO* getItemStreamName(const char* name, bool preferLoose);
  virtual int32_t getItemSizeId(uint32_t id);  // -1 when there is no such member
  virtual int32_t getItemSizeName(const char* name);

  const VolumeEntry* findById(uint32_t id) const;
  const VolumeEntry* findByName(const char* name) const;  // ignoring case
  // The stored bytes of a member inside the memory image, or null (no image,
  // no such member, size 0, or a block that does not lie inside the file).
  const uint8_t* getItemMemoryId(uint32_t id) const;
  const uint8_t* getItemMemoryName(const char* name) const;
  // Offers every name in directory order; true when the list is full.
  bool findItems(NameMatchList& list, bool exactCase) const;
  // Writes every member into a new volume file: compacts a volume.
  bool copyTo(const char* fileName);

  std::ptrdiff_t getEntryCount() const { return entries_.count(); }
  const VolumeEntry* getEntry(std::ptrdiff_t i) const { return entries_.at(i); }
  // Bytes a member occupies in the file (its "VBLK" size), -1 when unknown.
  int64_t getStoredSize(const VolumeEntry& entry) const;
  uint32_t getDirectoryOffset() const { return directoryOffset_; }

  // Case-insensitive order of names: ASCII letters folded to lower case.
  static int compareNames(const char* a, const char* b);

 protected:
  // Reads the directory from the memory image (after the file is mapped):
  // true when the magic, "vols" and "voli" were all read in full. Refuses
  // names, counts and offsets that do not fit the file.
  enum class DirectoryLoad { NotAVolume, Incomplete, Complete };
  DirectoryLoad loadDirectory();
  void rebuildIndexes();
  void clearDirectory();
  void closeItemStream();
  // The member's stored bytes inside the image, or false when they do not fit.
  bool memberBytes(const VolumeEntry& entry, uint8_t** data, uint32_t* size) const;
  // Attaches the member streams to a member in the image.
  bool openMember(const VolumeEntry* entry);

  uint32_t directoryOffset_ = 0;
  uint32_t namesSize_ = 0;
  char* names_ = nullptr;
  Vector<VolumeEntry> entries_;
  Vector<int32_t> idIndex_;
  Vector<int32_t> nameIndex_;
  uint8_t* image_ = nullptr;
  size_t imageSize_ = 0;
  plat::MappedFile mapping_;
  plat::File file_;
  StreamIO* item_ = nullptr;
  MemRWStream memory_;
  BlockRWStream block_;
  RLERStream runLengthReader_;
  LZHRStream lzhReader_;
  bool writeMode_ = false;
};
