#include "Core/code/ResourceStream.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "Core/code/AssertLog.h"
#include "Core/code/Checksum.h"
#include "Core/code/FileMapping.h"
#include "Core/code/VolumeRStream.h"
#include "platform/MessageBox.h"
#include "platform/Path.h"
#include "platform/Settings.h"

namespace {

constexpr const char* kSettingsKey = "Software\\Qorvel\\Grivon 3D Multiplayer";
constexpr const char* kLanguageValue = "language";
// Where the game CD's files are, when the user names a folder for them.
constexpr const char* kCDFolderValue = "cd folder";
constexpr const char* kCDMarker = "grivon.ico";
constexpr const char* kDiscCaption = "Grivon 3D";
constexpr const char* kDiscText = "Please insert the Grivon 3D CD and choose Retry.";

struct Slot {
  VolumeRStream volume;
  bool open = false;
};

struct LookupState {
  bool initialised = false;
  std::string hdRoot;
  std::string cdRoot;
  std::string cdDriveRoot;  // empty when the CD root is the hard-disk root
  uint16_t language = 0;
  std::vector<std::string> lists[3];
  Slot slots[ResourceStream::kSlotCount];
};

// Never destroyed: objects of static lifetime made before the first lookup
// (the game's globals, whose debrief log removes its file) still resolve
// paths while the program's statics are torn down.
LookupState& state() {
  static LookupState* const instance = new LookupState;
  return *instance;
}

void endWithBackslash(std::string& path) {
  if (path.empty() || (path.back() != '\\' && path.back() != '/')) path += '\\';
}

// Mount points in /proc/mounts write a blank, tab, newline and backslash as
// three octal digits after a backslash.
std::string unescapeMountPoint(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 3 < text.size() && std::isdigit(uint8_t(text[i + 1]))) {
      out += char(std::strtol(text.substr(i + 1, 3).c_str(), nullptr, 8));
      i += 3;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The game CD: a folder the settings name, else the first mounted CD-ROM
// file system whose root holds the marker file. Empty when there is none.
std::string findCDRoot() {
  if (std::optional<std::string> folder = plat::readSetting(kSettingsKey, kCDFolderValue)) {
    if (!folder->empty() && folder->size() < ResourceStream::kMaxPath) return *folder;
  }
  std::ifstream mounts("/proc/mounts");
  std::string device, mountPoint, type, rest;
  while (mounts >> device >> mountPoint >> type) {
    std::getline(mounts, rest);
    if (type != "iso9660" && type != "udf") continue;
    const std::string root = unescapeMountPoint(mountPoint);
    if (root.size() + 1 < ResourceStream::kMaxPath && plat::fileExists(root + "/" + kCDMarker)) {
      return root;
    }
  }
  return std::string();
}

uint16_t readLanguage() {
  std::optional<std::string> value = plat::readSetting(kSettingsKey, kLanguageValue);
  if (!value || value->size() >= 260) return 0;  // the value must fit its 260-byte buffer
  return uint16_t(std::atol(value->c_str()) & 0x3FF);
}

LookupState& lookup() {
  LookupState& s = state();
  if (s.initialised) return s;
  s.hdRoot = ".\\";
  s.cdRoot = ".\\";
  const std::string cd = findCDRoot();
  if (!cd.empty()) {
    s.cdRoot = cd;
    endWithBackslash(s.cdRoot);
  }
  s.language = readLanguage();
  s.lists[ResourceStream::FirstList] = {".\\Data\\Multi", "Data\\Simpatch"};
  s.lists[ResourceStream::SecondList] = {"", ".\\Data\\Multi", "Data"};
  s.lists[ResourceStream::CDList] = {"", "Data\\Multi", "Data"};
  s.cdDriveRoot = plat::sameWithoutCase(s.hdRoot, s.cdRoot) ? std::string() : s.cdRoot;
  for (Slot& slot : s.slots) slot.open = false;
  s.initialised = true;
  return s;
}

// folder + '\' (when the folder is not empty and has none) + name; empty
// when the result would not fit a path buffer.
std::string joinFolder(const std::string& folder, const char* name) {
  std::string path = folder;
  if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
  path += name;
  return path.size() <= ResourceStream::kMaxPath ? path : std::string();
}

// The path of the first folder of the list holding a file (not a folder) of
// that name, each folder taken relative to `root`.
std::string locate(const char* name, const std::vector<std::string>& list,
                   const std::string& root) {
  for (const std::string& folder : list) {
    const std::string path = joinFolder(root + folder, name);
    if (!path.empty() && plat::fileExists(path)) return path;
  }
  return std::string();
}

bool nameFits(const char* name) {
  return name != nullptr && name[0] != '\0' && std::strlen(name) <= ResourceStream::kMaxPath;
}

// The disc is in while the CD root still holds the marker file.
bool discPresent(const LookupState& s) { return plat::fileExists(s.cdDriveRoot + kCDMarker); }

}  // namespace

// ---------------------------------------------------------------------------
// Opening and reading

ResourceStream::ResourceStream() {
  lookup();
  status_ = Closed;
}

ResourceStream::ResourceStream(const char* name) : ResourceStream() { open(name); }

ResourceStream::~ResourceStream() { close(); }

bool ResourceStream::searchList(const char* name, List list, const char* root) {
  LookupState& s = lookup();
  for (const std::string& folder : s.lists[list]) {
    const std::string path = joinFolder(std::string(root) + folder, name);
    if (path.empty() || !plat::fileExists(path)) continue;
    if (FileRStream::open(path.c_str()) && getStatus() == Ready) {
      opened_ = true;
      return true;
    }
    FileRStream::close();
  }
  return false;
}

bool ResourceStream::openMember(const char* name) {
  LookupState& s = lookup();
  for (Slot& slot : s.slots) {
    if (!slot.open || !slot.volume.openItemName(name, true)) continue;
    const int32_t size = slot.volume.getItemSizeName(name);
    memberSource_ = &slot.volume;
    memberPosition_ = 0;
    memberSize_ = size > 0 ? uint32_t(size) : 0;
    opened_ = true;
    status_ = Ready;
    return true;
  }
  return false;
}

// A disc that has gone from the drive is asked for until it is back or the
// user gives up; giving up fails the open.
bool ResourceStream::searchCD(const char* name) {
  LookupState& s = lookup();
  if (!s.cdDriveRoot.empty()) {
    while (!discPresent(s)) {
      const plat::MessageBoxAnswer answer =
          plat::showMessageBox(kDiscText, kDiscCaption, plat::MessageBoxButtons::RetryCancel,
                               plat::MessageBoxIcon::Error);
      if (answer != plat::MessageBoxAnswer::Retry) return false;
    }
  }
  return searchList(name, CDList, s.cdRoot.c_str());
}

bool ResourceStream::open(const char* name) {
  close();
  if (!nameFits(name)) {
    status_ = Unavailable;
    return false;
  }
  if (searchList(name, FirstList, "") || openMember(name) || searchList(name, SecondList, "") ||
      searchCD(name)) {
    return true;
  }
  status_ = Unavailable;
  return false;
}

void ResourceStream::close() {
  if (memberSource_ != nullptr) {
    memberSource_->close();  // the member only: the volume stays open
  } else {
    FileRStream::close();
  }
  opened_ = false;
  memberSource_ = nullptr;
  memberPosition_ = 0;
  memberSize_ = 0;
  status_ = Closed;
}

uint32_t ResourceStream::getSize() {
  return memberSource_ != nullptr ? memberSize_ : FileRStream::getSize();
}

uint32_t ResourceStream::getPosition() {
  return memberSource_ != nullptr ? memberSource_->getPosition() : FileRStream::getPosition();
}

bool ResourceStream::setPosition(uint32_t position) {
  if (memberSource_ == nullptr) return FileRStream::setPosition(position);
  if (position > memberSize_ || !memberSource_->setPosition(position)) {
    status_ = Error;
    return false;
  }
  memberPosition_ = position;
  status_ = Ready;
  return true;
}

bool ResourceStream::write(uint32_t, const void*) { return false; }

// A member's decoder would go on past the member's end: reads stop there,
// and a short read shows in the status as it does for a plain file.
bool ResourceStream::read(uint32_t size, void* buffer) {
  if (memberSource_ == nullptr) return FileRStream::read(size, buffer);
  lastCount_ = 0;
  if (status_ != Ready) return false;
  const uint32_t left = memberSize_ - memberPosition_;
  const uint32_t n = size < left ? size : left;
  if (n > 0 && !memberSource_->read(n, buffer)) {
    status_ = memberSource_->getStatus() == Ready ? Error : memberSource_->getStatus();
    lastCount_ = memberSource_->getLastCount();
    memberPosition_ += lastCount_;
    return false;
  }
  memberPosition_ += n;
  lastCount_ = n;
  if (n < size) {
    status_ = EndOfStream;
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Checksums

// A member is summed over its decoded bytes, so a file gives the same sum
// loose, stored or compressed.
uint32_t ResourceStream::checksumFile(const char* name) {
  close();
  if (!nameFits(name)) return 0;
  LookupState& s = lookup();
  std::string path = locate(name, s.lists[FirstList], "");
  if (path.empty()) {
    if (openMember(name)) {
      const uint32_t size = memberSize_;
      std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[size > 0 ? size : 1]);
      const bool read = bytes != nullptr && (size == 0 || this->read(size, bytes.get()));
      close();
      return read ? computeChecksum(bytes.get(), size) : 0;
    }
    path = locate(name, s.lists[SecondList], "");
  }
  if (path.empty()) path = locate(name, s.lists[CDList], "");
  if (path.empty()) return 0;
  FileMapping mapping;
  if (!mapping.open(path.c_str(), false)) return computeChecksum(nullptr, 0);  // an empty file
  const uint32_t sum = computeChecksum(mapping.getView(), mapping.getSize());
  mapping.close();
  return sum;
}

// ---------------------------------------------------------------------------
// The lookup state

bool ResourceStream::openVolume(int slot, const char* name) {
  LookupState& s = lookup();
  if (slot < 0 || slot >= kSlotCount || !nameFits(name)) return false;
  Slot& target = s.slots[slot];
  if (target.open) return true;
  const std::string fromHD = joinFolder(s.hdRoot, name);
  const std::string fromCD = joinFolder(s.cdRoot, name);
  if ((!fromHD.empty() && target.volume.open(fromHD.c_str())) ||
      (!fromCD.empty() && target.volume.open(fromCD.c_str()))) {
    target.open = true;
  }
  return target.open;
}

int ResourceStream::openVolumeInFreeSlot(const char* name) {
  LookupState& s = lookup();
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (!s.slots[slot].open) return openVolume(slot, name) ? slot : kSlotCount;
  }
  return kSlotCount;
}

bool ResourceStream::closeVolume(int slot) {
  LookupState& s = lookup();
  if (slot < 0 || slot >= kSlotCount) return false;
  Slot& target = s.slots[slot];
  if (!target.open) return true;
  const bool closed = target.volume.closeVolume();
  if (closed) target.open = false;
  return closed;
}

void ResourceStream::shutdown() {
  LookupState& s = lookup();
  for (Slot& slot : s.slots) {
    slot.volume.closeVolume();
    slot.open = false;
  }
  for (std::vector<std::string>& list : s.lists) list.clear();
}

const char* ResourceStream::getHDPath() { return lookup().hdRoot.c_str(); }
const char* ResourceStream::getCDPath() { return lookup().cdRoot.c_str(); }
uint16_t ResourceStream::getLanguage() { return lookup().language; }

void ResourceStream::addSearchPath(const char* folder) {
  if (folder == nullptr || std::strlen(folder) > kMaxPath) return;
  std::vector<std::string>& list = lookup().lists[FirstList];
  for (const std::string& entry : list) {
    if (plat::sameWithoutCase(entry, folder)) return;
  }
  list.push_back(folder);
}

void ResourceStream::removeSearchPath(const char* folder) {
  if (folder == nullptr) return;
  std::vector<std::string>& list = lookup().lists[FirstList];
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (plat::sameWithoutCase(*it, folder)) {
      list.erase(it);
      return;
    }
  }
}

bool ResourceStream::findInList(const char* name, List list, char* path, size_t size) {
  if (!nameFits(name) || path == nullptr || size == 0 || list < FirstList || list > CDList)
    return false;
  const std::string found = locate(name, lookup().lists[list], "");
  if (found.empty()) return false;
  std::string current = plat::currentFolder();
  const std::string full = current + "\\" + found;
  if (full.size() >= size) return false;  // never cut
  std::memcpy(path, full.c_str(), full.size() + 1);
  return true;
}

void ResourceStream::resetLookup() {
  LookupState& s = state();
  for (Slot& slot : s.slots) {
    slot.volume.closeVolume();
    slot.open = false;
  }
  for (std::vector<std::string>& list : s.lists) list.clear();
  s.initialised = false;
}
