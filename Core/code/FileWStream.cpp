#include "Core/code/FileWStream.h"

FileWStream::FileWStream(bool checkWritable) : FileStreamBase(checkWritable) {}

FileWStream::FileWStream(plat::File* file, bool checkWritable) : FileWStream(checkWritable) {
  attach(file);
}

FileWStream::FileWStream(const char* name, bool checkWritable) : FileWStream(checkWritable) {
  open(name);
}

// Windows opens the file unshared; Linux has no such lock (advisory locks
// bind only processes that ask for them), so other openers are not refused.
bool FileWStream::open(const char* name) {
  return openOwnFile(name, plat::FileAccess::Write, plat::FileCreate::CreateAlways);
}

int32_t FileWStream::getCapability(int32_t query) {
  switch (query) {
    case KindCode: return KindFileW;
    case CanWrite:
    case CanSetPosition: return 1;
    default: return 0;
  }
}

bool FileWStream::read(uint32_t, void*) {
  status_ = IllegalOperation;
  return false;
}
