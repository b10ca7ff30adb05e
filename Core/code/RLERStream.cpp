#include "Core/code/RLERStream.h"

#include "Core/code/StreamSkip.h"

RLERStream::RLERStream() { status_ = Detached; }

RLERStream::RLERStream(StreamIO* source) : RLERStream() { attach(source); }

void RLERStream::restart() {
  value_ = 0;
  runRemaining_ = 0;
  literalRemaining_ = 0;
  position_ = 0;
}

void RLERStream::attach(StreamIO* source) {
  close();
  restart();
  source_ = source;
  status_ = source != nullptr ? source->getStatus() : Detached;
}

uint32_t RLERStream::getPosition() { return status_ == Detached ? 0 : position_; }

int32_t RLERStream::getCapability(int32_t query) {
  switch (query) {
    case KindCode: return KindRLER;
    case CanRead:
    case CanSetPosition:
    case Transforms: return 1;
    default: return 0;
  }
}

bool RLERStream::flush() { return status_ != Detached; }

bool RLERStream::write(uint32_t, const void*) {
  status_ = IllegalOperation;
  return false;
}

bool RLERStream::failFromSource() {
  status_ = source_->getStatus();
  if (status_ == Ready) {
    status_ = Error;
  }
  return false;
}

bool RLERStream::read(uint32_t size, void* buffer) {
  if (status_ != Ready) {
    return false;
  }
  uint8_t* out = static_cast<uint8_t*>(buffer);
  while (true) {
    if (literalRemaining_ != 0) {
      uint32_t k = uint32_t(literalRemaining_) < size ? uint32_t(literalRemaining_) : size;
      if (!source_->read(k, out)) {
        return failFromSource();
      }
      literalRemaining_ -= int32_t(k);
      size -= k;
      out += k;
      position_ += k;
    } else {
      while (runRemaining_ != 0 && size != 0) {
        *out++ = value_;
        --runRemaining_;
        --size;
        ++position_;
      }
    }
    if (size == 0) {
      return true;
    }
    uint8_t control = 0;
    if (!source_->read(1, &control)) {
      return failFromSource();
    }
    if (control & 0x80) {
      runRemaining_ = control & 0x7F;
      if (!source_->read(1, &value_)) {
        return failFromSource();
      }
    } else {
      literalRemaining_ = control;
      runRemaining_ = 0;
    }
  }
}

bool RLERStream::setPosition(uint32_t position) {
  if (status_ != Ready) {
    return false;
  }
  uint32_t distance = 0;
  if (position < position_) {
    if (!source_->setPosition(0)) {
      return failFromSource();
    }
    restart();
    distance = position;
  } else {
    distance = position - position_;
  }
  return skipByReading(*this, distance);
}

void RLERStream::close() {
  if (source_ == nullptr) {
    return;
  }
  source_ = nullptr;
  status_ = Detached;
}
