#include "Core/code/FileStreamBase.h"

#include <system_error>

#include "Core/code/FileStreamError.h"

FileStreamBase::FileStreamBase(bool checkWritable) : checkWritable_(checkWritable) {
  status_ = Closed;
}

FileStreamBase::~FileStreamBase() { FileStreamBase::close(); }

bool FileStreamBase::openOwnFile(const char* name, plat::FileAccess access,
                                 plat::FileCreate create) {
  close();
  if (!ownFile_.open(name, access, create)) {
    status_ = fileErrorStatus(ownFile_.lastError());
    return false;
  }
  file_ = &ownFile_;
  ownsFile_ = true;
  status_ = Ready;
  return true;
}

bool FileStreamBase::failFromFile() {
  status_ = fileErrorStatus(file_->lastError());
  return false;
}

void FileStreamBase::attach(plat::File* file) {
  close();
  if (file == nullptr || !file->isOpen()) {
    status_ = fileErrorStatus(int(std::errc::bad_file_descriptor));
    return;
  }
  file_ = file;
  ownsFile_ = false;
  status_ = Ready;
}

uint32_t FileStreamBase::getSize() {
  if (file_ == nullptr || (status_ != Ready && status_ != EndOfStream)) {
    return 0;
  }
  int64_t size = file_->size();
  return size < 0 ? 0 : uint32_t(size);
}

uint32_t FileStreamBase::getPosition() {
  if (file_ == nullptr) {
    return 0;
  }
  int64_t at = file_->tell();
  return at < 0 ? 0 : uint32_t(at);
}

bool FileStreamBase::setPosition(uint32_t position) {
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

bool FileStreamBase::flush() { return file_ != nullptr && file_->flush(); }

bool FileStreamBase::readFromFile(uint32_t size, void* buffer) {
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

bool FileStreamBase::write(uint32_t size, const void* data) {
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

void FileStreamBase::close() {
  if (ownsFile_) {
    ownFile_.close();
  }
  file_ = nullptr;
  ownsFile_ = false;
  status_ = Closed;
}
