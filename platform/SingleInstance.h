#pragma once
// A per-user lock by which a second start of the program can tell that the
// program already runs. The lock goes with the process: it is released when
// the holder ends, however it ends.

#include <string>
#include <string_view>

namespace plat {

class SingleInstanceLock {
 public:
  SingleInstanceLock() = default;
  ~SingleInstanceLock();
  SingleInstanceLock(const SingleInstanceLock&) = delete;
  SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

  // Takes the lock `name` (letters, digits, '.', '-' and '_'). False when
  // another holder has it, or the name or the lock file is unusable.
  bool acquire(std::string_view name);
  void release();
  bool isHeld() const { return fd_ >= 0; }

  // The folder of the lock files: $XDG_RUNTIME_DIR, else the user's
  // configuration folder.
  static std::string lockFolder();

 private:
  int fd_ = -1;
};

}  // namespace plat
