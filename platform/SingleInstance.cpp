/*
 * Keeps one holder per name by an exclusive flock on a file in the lock folder. acquire checks the
 * name, makes the folder, opens the file and tries the lock; the descriptor in fd_ then carries
 * the lock until release, which the destructor also calls.
 */
#include "platform/SingleInstance.h"

#include "platform/Path.h"
#include "platform/Settings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace plat {

namespace {

bool isLockName(std::string_view name) {
  // With no slash and no leading dot, the name stays one visible file inside the lock folder.
  if (name.empty() || name[0] == '.') return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '.' || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

std::string SingleInstanceLock::lockFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime == '/' && folderExists(runtime)) return runtime;
  return userConfigFolder();
}

SingleInstanceLock::~SingleInstanceLock() { release(); }

bool SingleInstanceLock::acquire(std::string_view name) {
  if (fd_ >= 0) return true;
  if (!isLockName(name)) return false;
  std::string folder = lockFolder();
  if (folder.empty() || !makeFolder(folder)) return false;
  // Our own path, not one from the game: no resolving, and no following a link.
  std::string path = folder + "/" + std::string(name) + ".lock";
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  // LOCK_NB makes a second start fail at once instead of waiting.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  // The holder's process id, for a person looking at the file.
  std::string pid = std::to_string(getpid()) + "\n";
  // Emptied only once the lock is ours, so a losing start cannot wipe the holder's id.
  if (ftruncate(fd, 0) == 0) {
    ssize_t ignored = ::write(fd, pid.data(), pid.size());
    (void)ignored;
  }
  fd_ = fd;
  return true;
}

void SingleInstanceLock::release() {
  if (fd_ < 0) return;
  // The file stays behind: the lock on it counts, not its presence.
  flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace plat
