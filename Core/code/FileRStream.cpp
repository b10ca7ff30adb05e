#include "Core/code/FileRStream.h"

#include <cstdint>
#include <cstring>

FileRStream::FileRStream() : FileStreamBase(false) {}

FileRStream::FileRStream(plat::File* file) : FileRStream() { attach(file); }

FileRStream::FileRStream(const char* name) : FileRStream() { open(name); }

FileRStream::~FileRStream() { FileRStream::close(); }

bool FileRStream::open(const char* name) {
  emptyBuffer();
  // Shared reading is all Linux offers: nothing stops other openers.
  if (!openOwnFile(name, plat::FileAccess::Read, plat::FileCreate::OpenExisting)) {
    status_ = Unavailable;
    return false;
  }
  return true;
}

void FileRStream::attach(plat::File* file) {
  emptyBuffer();
  FileStreamBase::attach(file);
}

uint32_t FileRStream::getPosition() {
  if (bufferStart_ != -1) {
    return uint32_t(current_);
  }
  return FileStreamBase::getPosition();
}

bool FileRStream::setPosition(uint32_t position) {
  if (status_ == EndOfStream) {
    status_ = Ready;
  }
  if (status_ != Ready) {
    return false;
  }
  if (bufferStart_ != -1 && int64_t(bufferStart_) <= int64_t(position) &&
      int64_t(position) <= int64_t(bufferEnd_)) {
    current_ = int32_t(position);
    return true;
  }
  if (!file()->seek(position, plat::SeekFrom::Begin)) {
    return failFromFile();
  }
  emptyBuffer();
  return true;
}

int32_t FileRStream::getCapability(int32_t query) {
  switch (query) {
    case KindCode: return KindFileR;
    case CanRead:
    case CanSetPosition: return 1;
    default: return 0;
  }
}

bool FileRStream::flush() { return true; }

bool FileRStream::write(uint32_t, const void*) {
  status_ = IllegalOperation;
  return false;
}

bool FileRStream::read(uint32_t size, void* buffer) {
  if (status_ != Ready) {
    return false;
  }
  if (size == 0) {
    return true;
  }
  uint8_t* out = static_cast<uint8_t*>(buffer);
  // The buffer's bounds are signed 32-bit positions: from 2 GiB less a
  // buffer on, reads go to the file unbuffered.
  constexpr uint32_t kLastBufferedPosition = uint32_t(INT32_MAX) - uint32_t(kBufferSize);
  if (bufferStart_ == -1 && size < kBufferSize / 2) {
    const uint32_t p = getPosition();
    if (p <= kLastBufferedPosition) {
      int64_t got = file()->read(buffer_, kBufferSize);
      if (got < 0) {
        emptyBuffer();
        return failFromFile();
      }
      lastCount_ = uint32_t(got);
      bufferStart_ = current_ = int32_t(p);
      bufferEnd_ = int32_t(p + uint32_t(got)) - 1;
    }
  }
  if (bufferStart_ != -1) {
    int32_t left = bufferEnd_ - current_ + 1;
    uint32_t k = left <= 0 ? 0 : (uint32_t(left) < size ? uint32_t(left) : size);
    if (k != 0) {
      std::memcpy(out, buffer_ + (current_ - bufferStart_), k);
    }
    current_ += int32_t(k);
    out += k;
    size -= k;
  }
  bool ok = true;
  if (size != 0) {
    int64_t got = file()->read(out, size);
    if (got < 0) {
      ok = failFromFile();
    } else {
      lastCount_ = uint32_t(got);
      if (uint32_t(got) < size) {
        status_ = EndOfStream;
        ok = false;
      }
    }
  }
  if (bufferStart_ != -1 && current_ > bufferEnd_) {
    emptyBuffer();
  }
  return ok;
}

void FileRStream::close() {
  emptyBuffer();
  FileStreamBase::close();
}
