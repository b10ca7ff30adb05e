#pragma once
// A whole file mapped into memory, read-only or read-write. Changes through
// a writable mapping reach the file.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace plat {

class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // Maps an existing file whole. An empty file maps with size 0 and no data.
  bool open(std::string_view path, bool writable);
  // Creates the file (or cuts an existing one) at `size` zero bytes, mapped writable.
  bool create(std::string_view path, size_t size);
  // Moves the end of a writable file to `size` and maps it again. On failure
  // the mapping is gone (the file may still be open: isOpen()).
  bool resize(size_t size);
  bool flush();  // writes the changed pages to the file
  void close();

  bool isOpen() const { return fd_ >= 0; }
  bool isWritable() const { return writable_; }
  const uint8_t* data() const { return data_; }
  uint8_t* writableData() { return writable_ ? data_ : nullptr; }
  size_t size() const { return size_; }
  int lastError() const { return error_; }  // errno-style code of the last failure
  // A second descriptor of the mapped file with the same access, closed on exec, which the
  // caller owns and closes; -1 when the file is not mapped or the descriptor cannot be copied.
  int duplicateDescriptor() const;

 private:
  bool map();
  void unmap();
  bool fail(int code);

  int fd_ = -1;
  bool writable_ = false;
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
  int error_ = 0;
};

}  // namespace plat
