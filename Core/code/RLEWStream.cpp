#include "Core/code/RLEWStream.h"

RLEWStream::RLEWStream() { status_ = Closed; }

RLEWStream::RLEWStream(StreamIO* destination) : RLEWStream() { attach(destination); }

RLEWStream::~RLEWStream() { RLEWStream::close(); }

void RLEWStream::attach(StreamIO* destination) {
  close();
  value_ = 0;
  run_ = 0;
  literalCount_ = 0;
  position_ = 0;
  destination_ = destination;
  status_ = destination != nullptr ? destination->getStatus() : Closed;
}

uint32_t RLEWStream::getPosition() { return status_ == Detached ? 0 : position_; }

bool RLEWStream::setPosition(uint32_t position) {
  if (position == position_) {
    return true;
  }
  status_ = IllegalOperation;
  return false;
}

int32_t RLEWStream::getCapability(int32_t query) {
  switch (query) {
    case KindCode: return KindRLEW;
    case CanWrite:
    case Transforms: return 1;
    default: return 0;
  }
}

bool RLEWStream::writeToDestination(uint32_t size, const void* data) {
  if (destination_->write(size, data)) {
    return true;
  }
  status_ = destination_->getStatus();
  if (status_ == Ready) {
    status_ = Error;  // a failed write must not leave the coder looking usable
  }
  return false;
}

bool RLEWStream::writeLiterals() {
  if (literalCount_ == 0) {
    return true;
  }
  packet_[0] = uint8_t(literalCount_);
  uint32_t size = uint32_t(literalCount_) + 1;
  literalCount_ = 0;
  return writeToDestination(size, packet_);
}

bool RLEWStream::emitRun() {
  if (run_ <= 2) {
    if (literalCount_ >= 126 && !writeLiterals()) {
      return false;
    }
    for (int32_t i = 0; i < run_; ++i) {
      packet_[1 + literalCount_++] = value_;
    }
    run_ = 0;
    return true;
  }
  if (!writeLiterals()) {
    return false;
  }
  uint8_t packet[2] = {uint8_t(run_ + 0x80), value_};
  run_ = 0;
  return writeToDestination(2, packet);
}

bool RLEWStream::write(uint32_t size, const void* data) {
  if (status_ != Ready) {
    return false;
  }
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  for (uint32_t i = 0; i < size; ++i) {
    uint8_t b = bytes[i];
    if (run_ != 0 && b == value_ && run_ < 127) {
      ++run_;
    } else {
      if (run_ != 0 && !emitRun()) {
        return false;
      }
      value_ = b;
      run_ = 1;
    }
    ++position_;
  }
  return true;
}

bool RLEWStream::flush() {
  if (status_ != Ready) {
    return false;
  }
  if (run_ <= 2) {
    if (!emitRun() || !writeLiterals()) {
      return false;
    }
  } else if (!writeLiterals() || !emitRun()) {
    return false;
  }
  run_ = 0;
  literalCount_ = 0;
  return true;
}

bool RLEWStream::read(uint32_t, void*) {
  status_ = IllegalOperation;
  return false;
}

void RLEWStream::close() {
  if (destination_ == nullptr) {
    return;
  }
  flush();
  destination_ = nullptr;
  status_ = Closed;
}
