#include "platform/MappedFile.h"

#include "platform/Path.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <string>
#include <utility>

namespace plat {

MappedFile::~MappedFile() { close(); }

MappedFile::MappedFile(MappedFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      writable_(std::exchange(other.writable_, false)),
      data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      error_(std::exchange(other.error_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
    writable_ = std::exchange(other.writable_, false);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    error_ = std::exchange(other.error_, 0);
  }
  return *this;
}

int MappedFile::duplicateDescriptor() const {
  if (fd_ < 0 || data_ == nullptr) return -1;
  return ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
}

bool MappedFile::fail(int code) {
  close();
  error_ = code;
  return false;
}

bool MappedFile::open(std::string_view path, bool writable) {
  close();
  error_ = 0;
  if (path.empty()) return fail(ENOENT);
  std::string resolved = resolvePath(path);
  // Without waiting: a FIFO in a file's place is refused below, not waited on.
  fd_ = ::open(resolved.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) return fail(errno);
  writable_ = writable;
  struct stat info;
  if (fstat(fd_, &info) != 0) return fail(errno);
  if (!S_ISREG(info.st_mode)) return fail(EISDIR);
  size_ = static_cast<size_t>(info.st_size);
  return map() || fail(error_);
}

bool MappedFile::create(std::string_view path, size_t size) {
  close();
  error_ = 0;
  if (path.empty()) return fail(ENOENT);
  std::string resolved = resolvePath(path);
  fd_ = ::open(resolved.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) return fail(errno);
  writable_ = true;
  if (ftruncate(fd_, static_cast<off_t>(size)) != 0) return fail(errno);
  size_ = size;
  return map() || fail(error_);
}

bool MappedFile::resize(size_t size) {
  if (fd_ < 0 || !writable_) {
    error_ = EBADF;
    return false;
  }
  unmap();
  if (ftruncate(fd_, static_cast<off_t>(size)) != 0) {
    error_ = errno;
    return false;  // the file stays open without a mapping
  }
  size_ = size;
  return map() || fail(error_);
}

bool MappedFile::flush() {
  if (!data_) return fd_ >= 0;
  if (msync(data_, size_, MS_SYNC) != 0) {
    error_ = errno;
    return false;
  }
  return true;
}

bool MappedFile::map() {
  if (size_ == 0) return true;  // mmap refuses a length of 0
  int protection = writable_ ? PROT_READ | PROT_WRITE : PROT_READ;
  void* view = mmap(nullptr, size_, protection, MAP_SHARED, fd_, 0);
  if (view == MAP_FAILED) {
    error_ = errno;
    return false;
  }
  data_ = static_cast<uint8_t*>(view);
  return true;
}

void MappedFile::unmap() {
  if (data_) munmap(data_, size_);
  data_ = nullptr;
  size_ = 0;
}

void MappedFile::close() {
  unmap();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  writable_ = false;
}

}  // namespace plat
