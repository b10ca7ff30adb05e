#include "platform/File.h"

#include "platform/Path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>

namespace plat {

namespace {

// Writes every byte, going on after interruptions; false (errno set) on a failure.
bool writeAll(int fd, const char* in, size_t bytes) {
  size_t done = 0;
  while (done < bytes) {
    ssize_t put = ::write(fd, in + done, bytes - done);
    if (put < 0 && errno == EINTR) continue;
    if (put == 0) errno = EIO;  // no progress and no reason given
    if (put <= 0) return false;
    done += static_cast<size_t>(put);
  }
  return true;
}

}  // namespace

File::~File() { close(); }

File::File(File&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), error_(std::exchange(other.error_, 0)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
    error_ = std::exchange(other.error_, 0);
  }
  return *this;
}

bool File::fail(int code) const {
  error_ = code;
  return false;
}

int64_t File::failed(int code) const {
  error_ = code;
  return -1;
}

namespace {

// 0 when the open file is a regular one (then made blocking again), else
// the error: a folder opens on POSIX but is no file here, nor is a FIFO.
int regularFileCheck(int fd) {
  struct stat info;
  if (fstat(fd, &info) != 0) return errno;
  if (S_ISDIR(info.st_mode)) return EISDIR;
  if (!S_ISREG(info.st_mode)) return EINVAL;
  return fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0 ? 0 : errno;
}

}  // namespace

bool File::open(std::string_view path, FileAccess access, FileCreate create) {
  close();
  error_ = 0;
  if (path.empty()) return fail(ENOENT);
  int flags = O_CLOEXEC;
  switch (access) {
    case FileAccess::Read: flags |= O_RDONLY; break;
    case FileAccess::Write: flags |= O_WRONLY; break;
    case FileAccess::ReadWrite: flags |= O_RDWR; break;
  }
  switch (create) {
    case FileCreate::OpenExisting: break;
    case FileCreate::CreateAlways: flags |= O_CREAT | O_TRUNC; break;
    case FileCreate::OpenAlways: flags |= O_CREAT; break;
  }
  std::string resolved = resolvePath(path);
  // Opened without waiting, so that a FIFO or a device in a file's place
  // cannot hold the program in open(); only a regular file is taken.
  int fd = ::open(resolved.c_str(), flags | O_NONBLOCK, 0666);
  if (fd < 0) return fail(errno);
  int code = regularFileCheck(fd);
  if (code != 0) {
    ::close(fd);
    return fail(code);
  }
  fd_ = fd;
  return true;
}

void File::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

int64_t File::read(void* buffer, size_t bytes) {
  if (fd_ < 0) return failed(EBADF);
  if (bytes > 0 && !buffer) return failed(EFAULT);
  auto* out = static_cast<char*>(buffer);
  size_t done = 0;
  while (done < bytes) {
    ssize_t got = ::read(fd_, out + done, bytes - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      return failed(errno);
    }
    if (got == 0) break;  // end of file
    done += static_cast<size_t>(got);
  }
  return static_cast<int64_t>(done);
}

int64_t File::write(const void* buffer, size_t bytes) {
  if (fd_ < 0) return failed(EBADF);
  if (bytes > 0 && !buffer) return failed(EFAULT);
  if (!writeAll(fd_, static_cast<const char*>(buffer), bytes)) return failed(errno);
  return static_cast<int64_t>(bytes);
}

bool File::seek(int64_t offset, SeekFrom from) {
  if (fd_ < 0) return fail(EBADF);
  int whence = from == SeekFrom::Begin ? SEEK_SET : from == SeekFrom::Current ? SEEK_CUR : SEEK_END;
  if (lseek(fd_, static_cast<off_t>(offset), whence) < 0) return fail(errno);
  return true;
}

int64_t File::tell() const {
  if (fd_ < 0) return failed(EBADF);
  off_t at = lseek(fd_, 0, SEEK_CUR);
  if (at < 0) return failed(errno);
  return at;
}

int64_t File::size() const {
  if (fd_ < 0) return failed(EBADF);
  struct stat info;
  if (fstat(fd_, &info) != 0) return failed(errno);
  return info.st_size;
}

bool File::truncate(int64_t size) {
  if (fd_ < 0) return fail(EBADF);
  if (size < 0) return fail(EINVAL);
  if (ftruncate(fd_, static_cast<off_t>(size)) != 0) return fail(errno);
  return true;
}

bool File::flush() {
  if (fd_ < 0) return fail(EBADF);
  if (fsync(fd_) != 0) return fail(errno);
  return true;
}

namespace {

// A temporary file beside `target` that takes the target's place on commit,
// or disappears.
class Replacement {
 public:
  explicit Replacement(std::string target)
      : target_(std::move(target)), temp_(target_ + ".tmp-XXXXXX") {
    fd_ = mkostemp(temp_.data(), O_CLOEXEC);
    // Keep the permissions of the file being replaced; a new file gets the usual ones.
    struct stat old;
    mode_t mode = stat(target_.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    if (fd_ >= 0 && fchmod(fd_, mode) != 0) fail();
  }
  ~Replacement() { fail(); }

  bool write(const char* data, size_t bytes) {
    return fd_ >= 0 && (writeAll(fd_, data, bytes) || fail());
  }

  bool commit() {
    if (fd_ < 0) return false;
    bool ok = fsync(fd_) == 0;
    ok = ::close(fd_) == 0 && ok;
    fd_ = -1;
    ok = ok && rename(temp_.c_str(), target_.c_str()) == 0;
    if (!ok) {
      unlink(temp_.c_str());
      return false;
    }
    // Make the rename itself durable.
    size_t slash = target_.rfind('/');
    std::string folder = slash == std::string::npos ? "."
                         : slash == 0               ? "/"
                                                    : target_.substr(0, slash);
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
      fsync(dirFd);
      ::close(dirFd);
    }
    return true;
  }

 private:
  bool fail() {
    if (fd_ >= 0) {
      ::close(fd_);
      unlink(temp_.c_str());
    }
    fd_ = -1;
    return false;
  }

  std::string target_;
  std::string temp_;
  int fd_ = -1;
};

}  // namespace

bool replaceFileAtomically(std::string_view path, const void* data, size_t bytes) {
  if (path.empty() || (bytes > 0 && !data)) return false;
  Replacement replacement(resolvePath(path));
  return replacement.write(static_cast<const char*>(data), bytes) && replacement.commit();
}

bool copyFile(std::string_view from, std::string_view to) {
  if (from.empty() || to.empty()) return false;
  File source;
  if (!source.open(from, FileAccess::Read, FileCreate::OpenExisting)) return false;
  Replacement replacement(resolvePath(to));
  char chunk[64 * 1024];
  for (;;) {
    int64_t got = source.read(chunk, sizeof chunk);
    if (got < 0) return false;
    if (got == 0) break;
    if (!replacement.write(chunk, static_cast<size_t>(got))) return false;
  }
  return replacement.commit();
}

}  // namespace plat
