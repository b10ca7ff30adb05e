#include "toolbox/files/TBFile.h"

#include <algorithm>
#include <cstring>

#include "toolbox/base/TBError.h"
#include "toolbox/files/TBVolume.h"

namespace {

struct OpenMode {
  bool valid = false;
  bool writes = false;  // 'w' or 'a', either case
  bool append = false;
  plat::FileAccess access = plat::FileAccess::Read;
  plat::FileCreate create = plat::FileCreate::OpenExisting;
};

OpenMode parseMode(const char* mode) {
  OpenMode out;
  if (!mode) return out;
  const bool plus = std::strchr(mode, '+') != nullptr;
  for (const char* p = mode; *p; ++p) {
    const char c = *p;
    if (c == 'r' || c == 'R') {
      out = {true, false, false, plus ? plat::FileAccess::ReadWrite : plat::FileAccess::Read,
             plat::FileCreate::OpenExisting};
      break;
    }
    if (c == 'w' || c == 'W') {
      out = {true, true, false, plus ? plat::FileAccess::ReadWrite : plat::FileAccess::Write,
             plat::FileCreate::CreateAlways};
      break;
    }
    if (c == 'a' || c == 'A') {
      out = {true, true, true, plus ? plat::FileAccess::ReadWrite : plat::FileAccess::Write,
             plat::FileCreate::OpenAlways};
      break;
    }
  }
  return out;
}

}  // namespace

TBFile::TBFile() = default;
TBFile::TBFile(const char* name, const char* mode) { Open(name, mode); }
TBFile::~TBFile() { Close(); }

bool TBFile::FindChunk(const char*, int32_t) { return false; }
bool TBFile::BeginChunk(const char*) { return false; }
bool TBFile::EndChunk() { return false; }

bool TBFile::OpenPlain(const char* name, const char* mode) {
  const OpenMode parsed = parseMode(mode);
  if (!parsed.valid || !file_.open(name, parsed.access, parsed.create)) return false;
  append_ = parsed.append;
  if (append_) file_.seek(0, plat::SeekFrom::End);
  return true;
}

bool TBFile::OpenInVolumes(const char* name, const char* mode) {
  const OpenMode parsed = parseMode(mode);
  if (!parsed.valid || parsed.writes) return false;  // writing never goes into volumes
  plat::CriticalSectionLock hold(TBVolume::Lock());
  for (TBVolume* volume = TBVolume::Lookup(name, nullptr); volume;
       volume = TBVolume::Lookup(name, volume)) {
    if (!volume->IsPacked()) {
      if (file_.open(volume->FolderFile(name), parsed.access, parsed.create)) return true;
      continue;
    }
    uint32_t offset = 0, length = 0;
    if (!volume->ReadMemberWindow(&offset, &length)) continue;
    // A member is read only, whatever the mode: a write would land in the
    // volume file, over the members that follow.
    if (!file_.open(volume->Path(), plat::FileAccess::Read, plat::FileCreate::OpenExisting))
      continue;
    if (!file_.seek(offset, plat::SeekFrom::Begin)) {
      file_.close();
      continue;
    }
    windowed_ = true;
    windowStart_ = offset;
    windowLength_ = length;
    position_ = 0;
    return true;
  }
  return false;
}

bool TBFile::Open(const char* name, const char* mode) {
  if (IsOpen() || !name || !*name) return false;
  if (OpenPlain(name, mode)) return true;
  return OpenInVolumes(name, mode);
}

int TBFile::Close() {
  if (!IsOpen()) return -1;
  while (EndChunk()) {}
  file_.close();
  windowed_ = append_ = false;
  windowStart_ = windowLength_ = position_ = 0;
  return 0;
}

uint32_t TBFile::Read(void* buffer, uint32_t n) {
  if (!IsOpen() || !buffer || n == 0) return 0;
  if (windowed_) {
    n = std::min(n, windowLength_ - std::min(position_, windowLength_));
    if (n == 0 || !file_.seek(int64_t(windowStart_) + position_, plat::SeekFrom::Begin)) return 0;
  }
  const int64_t got = file_.read(buffer, n);
  if (got <= 0) return 0;
  if (windowed_) position_ += uint32_t(got);
  return uint32_t(got);
}

uint32_t TBFile::Write(const void* buffer, uint32_t n) {
  if (!IsOpen() || !buffer || n == 0) return 0;
  if (append_) file_.seek(0, plat::SeekFrom::End);
  const int64_t wrote = file_.write(buffer, n);
  const uint32_t count = wrote > 0 ? uint32_t(wrote) : 0;
  if (count < n) TBLastError = kTBErrorWrite;
  return count;
}

int32_t TBFile::Tell() {
  if (!IsOpen()) return -1;
  if (windowed_) return int32_t(position_);
  return int32_t(file_.tell());
}

int32_t TBFile::Seek(int32_t offset, int origin) {
  if (!IsOpen()) return -1;
  if (!windowed_) {
    const plat::SeekFrom from = origin == 1   ? plat::SeekFrom::Current
                                : origin == 2 ? plat::SeekFrom::End
                                              : plat::SeekFrom::Begin;
    file_.seek(offset, from);  // a failed seek leaves the position, which tell reports
    return int32_t(file_.tell());
  }
  int64_t target = origin == 1   ? int64_t(position_) + offset
                   : origin == 2 ? int64_t(windowLength_) - offset
                                 : int64_t(offset);
  target = std::clamp<int64_t>(target, 0, windowLength_);
  position_ = uint32_t(target);
  file_.seek(int64_t(windowStart_) + target, plat::SeekFrom::Begin);
  return int32_t(position_);
}

uint32_t TBFile::ReadString(char* buffer, uint32_t n) {
  if (!buffer) return 0;
  uint32_t stored = 0;
  while (n == 0 || stored < n) {
    char c = 0;
    if (Read(&c, 1) != 1) {
      if (n == 0 || stored < n) buffer[stored] = '\0';
      return stored;
    }
    buffer[stored++] = c;
    if (c == '\0') break;
  }
  return stored;
}

uint32_t TBFile::WriteString(const char* text, uint32_t n) {
  if (!text) return 0;
  uint32_t bytes = uint32_t(std::strlen(text)) + 1;
  if (n != 0) bytes = std::min(bytes, n);
  return Write(text, bytes);
}
