#include "Core/code/MemRWStream.h"

#include <cstring>

MemRWStream::MemRWStream() { status_ = Closed; }

MemRWStream::MemRWStream(uint32_t size, void* memory) { attach(size, memory); }

MemRWStream::~MemRWStream() = default;

void MemRWStream::attach(uint32_t size, void* memory) {
  base_ = static_cast<uint8_t*>(memory);
  cursor_ = base_;
  end_ = base_ + size;
  status_ = Ready;
  attached_ = true;
  readOnly_ = false;
}

void MemRWStream::attachReadOnly(uint32_t size, const void* memory) {
  attach(size, const_cast<void*>(memory));
  readOnly_ = true;
}

// At the end, a failing read or seek is the end of the stream; anything else
// (a write, a position outside the block) is a lack of room.
bool MemRWStream::fail(bool isWrite) {
  status_ = (cursor_ == end_ && !isWrite) ? EndOfStream : Unavailable;
  return false;
}

uint32_t MemRWStream::getPosition() { return uint32_t(cursor_ - base_); }

bool MemRWStream::setPosition(uint32_t position) {
  if (status_ == EndOfStream) {
    status_ = Ready;
  }
  if (status_ != Ready) {
    return false;
  }
  if (position > getSize()) {
    return fail(false);
  }
  cursor_ = base_ + position;
  return true;
}

int32_t MemRWStream::getCapability(int32_t query) {
  switch (query) {
    case KindCode: return KindMemRW;
    case CanWrite: return readOnly_ ? 0 : 1;
    case CanRead:
    case CanSetPosition: return 1;
    case MemoryAttached: return attached_ ? 1 : 0;
    default: return 0;
  }
}

bool MemRWStream::flush() { return true; }

bool MemRWStream::write(uint32_t size, const void* data) {
  if (status_ != Ready) {
    return false;
  }
  if (readOnly_) {
    status_ = IllegalOperation;
    return false;
  }
  uint32_t left = uint32_t(end_ - cursor_);
  if (size <= left) {
    if (size != 0) {
      std::memcpy(cursor_, data, size);
    }
    cursor_ += size;
    return true;
  }
  if (left != 0) {
    std::memcpy(cursor_, data, left);
  }
  cursor_ = end_;
  return fail(true);
}

bool MemRWStream::read(uint32_t size, void* buffer) {
  if (status_ != Ready) {
    return false;
  }
  if (size == 0) {
    return true;
  }
  uint32_t left = uint32_t(end_ - cursor_);
  if (size <= left) {
    std::memcpy(buffer, cursor_, size);
    cursor_ += size;
    return true;
  }
  if (left != 0) {
    std::memcpy(buffer, cursor_, left);
  }
  cursor_ = end_;
  return fail(false);
}

void* MemRWStream::getMemoryPointer() {
  return (attached_ && status_ == Ready) ? cursor_ : nullptr;
}

void MemRWStream::close() {
  base_ = end_ = cursor_ = nullptr;
  attached_ = false;
  readOnly_ = false;
  status_ = Closed;
}
