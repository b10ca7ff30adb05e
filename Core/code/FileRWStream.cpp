#include "Core/code/FileRWStream.h"

#include <system_error>

#include "Core/code/FileStreamError.h"

FileRWStream::FileRWStream(bool checkWritable) : checkWritable_(checkWritable) { status_ = Closed; }

FileRWStream::FileRWStream(plat::File* file, bool checkWritable) : FileRWStream(checkWritable) {
  attach(file);
}

FileRWStream::FileRWStream(const char* name, bool checkWritable) : FileRWStream(checkWritable) {
  open(name, false);
}

// As with FileWStream, the Windows share modes have no Linux counterpart.
bool FileRWStream::open(const char* name, bool readOnly) {
  close();
  bool opened = readOnly
      ? ownFile_.open(name, plat::FileAccess::Read, plat::FileCreate::OpenExisting)
      : ownFile_.open(name, plat::FileAccess::ReadWrite, plat::FileCreate::OpenAlways);
  if (!opened) {
    status_ = fileErrorStatus(ownFile_.lastError());
    return false;
  }
  file_ = &ownFile_;
  ownsFile_ = true;
  status_ = Ready;
  return true;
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

bool FileRWStream::read(uint32_t size, void* buffer) {
  if (status_ != Ready) {
    return false;
  }
  if (size == 0) {
    return true;
  }
  int64_t got = file_->read(buffer, size);
  if (got < 0) {
    lastCount_ = 0;
    return failFromFile();
  }
  lastCount_ = uint32_t(got);
  if (uint32_t(got) < size) {
    status_ = EndOfStream;
    return false;
  }
  return true;
}

FileRWStream::~FileRWStream() { FileRWStream::close(); }

bool FileRWStream::failFromFile() {
  status_ = fileErrorStatus(file_->lastError());
  return false;
}

void FileRWStream::attach(plat::File* file) {
  close();
  if (file == nullptr || !file->isOpen()) {
    status_ = fileErrorStatus(int(std::errc::bad_file_descriptor));
    return;
  }
  file_ = file;
  ownsFile_ = false;
  status_ = Ready;
}

uint32_t FileRWStream::getSize() {
  if (file_ == nullptr || (status_ != Ready && status_ != EndOfStream)) {
    return 0;
  }
  int64_t size = file_->size();
  return size < 0 ? 0 : uint32_t(size);
}

uint32_t FileRWStream::getPosition() {
  if (file_ == nullptr) {
    return 0;
  }
  int64_t at = file_->tell();
  return at < 0 ? 0 : uint32_t(at);
}

bool FileRWStream::setPosition(uint32_t position) {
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

bool FileRWStream::flush() { return file_ != nullptr && file_->flush(); }

bool FileRWStream::write(uint32_t size, const void* data) {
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

void FileRWStream::close() {
  if (ownsFile_) {
    ownFile_.close();
  }
  file_ = nullptr;
  ownsFile_ = false;
  status_ = Closed;
}
