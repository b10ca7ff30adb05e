#pragma once
// Files by handle: open, read, write, seek, size, truncate, with the error
// code of the last failure; replacing a file atomically. Paths go through
// resolvePath (Path.h).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/MappedFile.h"  // MappedFile, the mapped form of a file

namespace plat {

enum class FileAccess { Read, Write, ReadWrite };
enum class FileCreate {
  OpenExisting,  // fails when the file is missing
  CreateAlways,  // creates it, or cuts an existing one to size 0
  OpenAlways     // opens it, creating it when missing
};
enum class SeekFrom { Begin, Current, End };

class File {
 public:
  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  bool open(std::string_view path, FileAccess access, FileCreate create);
  void close();
  bool isOpen() const { return fd_ >= 0; }

  int64_t read(void* buffer, size_t bytes);         // bytes read (short at the end), -1 on error
  int64_t write(const void* buffer, size_t bytes);  // bytes written, -1 on error
  bool seek(int64_t offset, SeekFrom from);         // a position before the start fails
  int64_t tell() const;                             // -1 on error
  int64_t size() const;                             // -1 on error
  bool truncate(int64_t size);                      // sets the end of the file; the position stays
  bool flush();                                     // to the disk

  int lastError() const { return error_; }  // errno-style code of the last failure, 0 if none

 private:
  bool fail(int code) const;       // notes the code, returns false
  int64_t failed(int code) const;  // notes the code, returns -1

  int fd_ = -1;
  mutable int error_ = 0;
};

// Writes `bytes` to a temporary file in the same folder, flushes it to the
// disk and renames it over `path`: a failed write leaves the old file intact.
bool replaceFileAtomically(std::string_view path, const void* data, size_t bytes);

// Copies the file `from` to `to`, replacing an old `to` the same atomic way.
// Copying a file onto itself leaves it as it was.
bool copyFile(std::string_view from, std::string_view to);

}  // namespace plat
