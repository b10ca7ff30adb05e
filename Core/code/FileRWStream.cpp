#include "Core/code/FileRWStream.h"

FileRWStream::FileRWStream(bool checkWritable) : FileStreamBase(checkWritable) {}

FileRWStream::FileRWStream(plat::File* file, bool checkWritable) : FileRWStream(checkWritable) {
  attach(file);
}

FileRWStream::FileRWStream(const char* name, bool checkWritable) : FileRWStream(checkWritable) {
  open(name, false);
}

// As with FileWStream, the Windows share modes have no Linux counterpart.
bool FileRWStream::open(const char* name, bool readOnly) {
  return readOnly ? openOwnFile(name, plat::FileAccess::Read, plat::FileCreate::OpenExisting)
                  : openOwnFile(name, plat::FileAccess::ReadWrite, plat::FileCreate::OpenAlways);
}

int32_t FileRWStream::getCapability(int32_t query) {
  switch (query) {
    case KindCode: return KindFileRW;
    case CanWrite:
    case CanRead:
    case CanSetPosition: return 1;
    default: return 0;
  }
}

bool FileRWStream::read(uint32_t size, void* buffer) { return readFromFile(size, buffer); }
