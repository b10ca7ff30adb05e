#pragma once
// The read-only stream through which loaders open a data file by name. The
// file is looked for, in order, in a first list of hard-disk folders, in the
// open volume slots 0 to 6, in a second list of folders, and last in the
// game CD's folders. Once open the stream reads the plain file or the volume
// member alike.
//
// The lookup state (hard-disk and CD roots, language, folder lists, volume
// slots) is shared by every stream and built by the first operation of this
// class. Main thread only.

#include <cstddef>
#include <cstdint>

#include "Core/code/FileRStream.h"

class VolumeRStream;

class ResourceStream : public FileRStream {
 public:
  enum List { FirstList = 0, SecondList = 1, CDList = 2 };
  static constexpr int kSlotCount = 7;
  static constexpr size_t kMaxPath = 259;  // longer names and paths are refused

  ResourceStream();
  explicit ResourceStream(const char* name);  // callers test the status
  ~ResourceStream() override;

  bool open(const char* name);
  bool openFile(const char* name) { return open(name); }
  void close() override;
  uint32_t getSize();

  uint32_t getPosition() override;
  bool setPosition(uint32_t position) override;
  bool write(uint32_t size, const void* data) override;
  // Reads of a member stop at its end: false with status 2.
  bool read(uint32_t size, void* buffer) override;

  bool isOpen() const { return opened_; }
  bool isMember() const { return memberSource_ != nullptr; }

  // The checksum of the file as a loader would read it; 0 when not found.
  uint32_t checksumFile(const char* name);

  static bool openVolume(int slot, const char* name);
  static int openVolumeInFreeSlot(const char* name);  // kSlotCount when none
  static bool closeVolume(int slot);
  static void shutdown();
  static const char* getHDPath();
  static const char* getCDPath();
  static uint16_t getLanguage();
  static void addSearchPath(const char* folder);
  static void removeSearchPath(const char* folder);
  // The path of the first folder of the list holding a file of that name
  // (the current folder, the folder, the name); false when none does or the
  // path does not fit.
  static bool findInList(const char* name, List list, char* path, size_t size);

  // Forgets the lookup state, to be built again on the next use. The program
  // never calls it; tests do.
  static void resetLookup();

 private:
  bool searchList(const char* name, List list, const char* root);
  bool openMember(const char* name);
  bool searchCD(const char* name);

  bool opened_ = false;
  VolumeRStream* memberSource_ = nullptr;
  uint32_t memberPosition_ = 0;
  uint32_t memberSize_ = 0;
};
