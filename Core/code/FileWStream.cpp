#include "Core/code/FileWStream.h"

#include <system_error>

#include "Core/code/FileStreamError.h"

FileWStream::FileWStream(bool checkWritable) : checkWritable_(checkWritable) { status_ = Closed; }

FileWStream::FileWStream(plat::File* file, bool checkWritable) : FileWStream(checkWritable) {
  attach(file);
}

FileWStream::FileWStream(const char* name, bool checkWritable) : FileWStream(checkWritable) {
  open(name);
}

// Windows opens the file unshared; Linux has no such lock (advisory locks
// bind only processes that ask for them), so other openers are not refused.
bool FileWStream::open(const char* name) {
  close();
  if (!ownFile_.open(name, plat::FileAccess::Write, plat::FileCreate::CreateAlways)) {
    status_ = fileErrorStatus(ownFile_.lastError());
    return false;
  }
  file_ = &ownFile_;
  ownsFile_ = true;
  status_ = Ready;
  return true;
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

FileWStream::~FileWStream() { FileWStream::close(); }

bool FileWStream::failFromFile() {
  status_ = fileErrorStatus(file_->lastError());
  return false;
}

void FileWStream::attach(plat::File* file) {
  close();
  if (file == nullptr || !file->isOpen()) {
    status_ = fileErrorStatus(int(std::errc::bad_file_descriptor));
    return;
  }
  file_ = file;
  ownsFile_ = false;
  status_ = Ready;
}

uint32_t FileWStream::getSize() {
  if (file_ == nullptr || (status_ != Ready && status_ != EndOfStream)) {
    return 0;
  }
  int64_t size = file_->size();
  return size < 0 ? 0 : uint32_t(size);
}

uint32_t FileWStream::getPosition() {
  if (file_ == nullptr) {
    return 0;
  }
  int64_t at = file_->tell();
  return at < 0 ? 0 : uint32_t(at);
}

bool FileWStream::setPosition(uint32_t position) {
  if (status_ == EndOfStream) {
    status_ = Ready;
  }
  if (status_ != Ready) {
    return false;
  }
  if (!file_->seek(position, plat::SeekFrom::Begin)) {
    return failFromFile();
  }
  return true;
}

bool FileWStream::flush() { return file_ != nullptr && file_->flush(); }

bool FileWStream::write(uint32_t size, const void* data) {
  if (status_ != Ready) {
    return false;
  }
  if (size == 0) {
    return true;
  }
  int64_t put = file_->write(data, size);
  if (put < 0) {
    lastCount_ = 0;
    return failFromFile();
  }
  lastCount_ = uint32_t(put);
  if (uint32_t(put) < size) {
    status_ = Unavailable;  // no room
    return false;
  }
  return true;
}

void FileWStream::close() {
  if (ownsFile_) {
    ownFile_.close();
  }
  file_ = nullptr;
  ownsFile_ = false;
  status_ = Closed;
}
