#include "terrain/files/TrnFileIOHost.h"

#include <cstring>
#include <string>

#include "platform/File.h"

namespace {

struct HostFile final : TrnFile {
  std::string path;
  std::vector<uint8_t> bytes;
  size_t cursor = 0;
  bool writing = false;
};

HostFile* cast(TrnFile* file) { return static_cast<HostFile*>(file); }

}  // namespace

TrnFile* TrnFileIOHost::open(const char* path, const char* mode) {
  if (!path || !mode) return nullptr;
  auto* file = new HostFile;
  file->path = path;
  file->writing = std::strchr(mode, 'w') != nullptr || std::strchr(mode, 'a') != nullptr;
  if (file->writing) return file;
  plat::File host;
  int64_t length = -1;
  if (host.open(path, plat::FileAccess::Read, plat::FileCreate::OpenExisting)) length = host.size();
  if (length >= 0) {
    file->bytes.resize(size_t(length));
    if (length == 0 || host.read(file->bytes.data(), file->bytes.size()) == length) return file;
  }
  delete file;
  return nullptr;
}

size_t TrnFileIOHost::read(void* buffer, size_t itemSize, size_t itemCount, TrnFile* handle) {
  HostFile* file = cast(handle);
  if (!file || file->writing || itemSize == 0) return 0;
  size_t items = std::min(itemCount, (file->bytes.size() - file->cursor) / itemSize);
  std::memcpy(buffer, file->bytes.data() + file->cursor, items * itemSize);
  file->cursor += items * itemSize;
  return items;
}

char* TrnFileIOHost::gets(char* buffer, int maximumLength, TrnFile* handle) {
  HostFile* file = cast(handle);
  if (!file || file->writing || maximumLength < 1 || file->cursor >= file->bytes.size())
    return nullptr;
  int length = 0;
  while (length + 1 < maximumLength && file->cursor < file->bytes.size()) {
    char c = char(file->bytes[file->cursor++]);
    buffer[length++] = c;
    if (c == '\n') break;
  }
  buffer[length] = '\0';
  return buffer;
}

size_t TrnFileIOHost::write(const void* buffer, size_t itemSize, size_t itemCount,
                            TrnFile* handle) {
  HostFile* file = cast(handle);
  if (!file || !file->writing) return 0;
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  file->bytes.insert(file->bytes.end(), bytes, bytes + itemSize * itemCount);
  return itemCount;
}

int64_t TrnFileIOHost::size(TrnFile* handle) {
  HostFile* file = cast(handle);
  return file ? int64_t(file->bytes.size()) : 0;
}

bool TrnFileIOHost::close(TrnFile* handle) {
  HostFile* file = cast(handle);
  if (!file) return false;
  bool stored = true;
  if (file->writing)
    stored = plat::replaceFileAtomically(file->path, file->bytes.data(), file->bytes.size());
  delete file;
  return stored;
}
