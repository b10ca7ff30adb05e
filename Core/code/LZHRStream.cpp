#include "Core/code/LZHRStream.h"

#include <cstring>

#include "Core/code/StreamSkip.h"

LZHRStream::LZHRStream()
    : coder_(std::make_unique<LZHCoder>()),
      window_(std::make_unique<uint8_t[]>(N + LZHCoder::kLookAhead - 1)) {
  status_ = Detached;
}

LZHRStream::LZHRStream(StreamIO* source) : LZHRStream() { attach(source); }

LZHRStream::~LZHRStream() { LZHRStream::close(); }

void LZHRStream::restart() {
  coder_->setStream(source_);
  coder_->start();
  // Spaces before the first decoded byte; a match that reaches past them
  // reads zeros, as the published decoder does.
  std::memset(window_.get(), ' ', N - LZHCoder::kLookAhead);
  std::memset(window_.get() + (N - LZHCoder::kLookAhead), 0, 2 * LZHCoder::kLookAhead - 1);
  r_ = N - LZHCoder::kLookAhead;
  copyStart_ = 0;
  copyLength_ = 0;
  copyIndex_ = 0;
  position_ = 0;
}

void LZHRStream::attach(StreamIO* source) {
  close();
  if (source == nullptr) {
    return;
  }
  source_ = source;
  restart();
  status_ = source->getStatus();
}

uint32_t LZHRStream::getPosition() { return source_ == nullptr ? 0 : position_; }

int32_t LZHRStream::getCapability(int32_t query) {
  switch (query) {
    case KindCode: return KindLZHR;
    case CanRead:
    case CanSetPosition:
    case Transforms: return 1;
    default: return 0;
  }
}

bool LZHRStream::flush() { return source_ != nullptr; }

bool LZHRStream::write(uint32_t, const void*) {
  status_ = IllegalOperation;
  return false;
}

bool LZHRStream::read(uint32_t size, void* buffer) {
  if (source_ == nullptr) {
    return false;
  }
  // Once the code has been read to its source's end, the source's status
  // tells of the read-ahead, not of this stream.
  if (!coder_->sourceEnded()) {
    status_ = source_->getStatus();
  } else if (status_ == IllegalOperation) {
    status_ = Ready;  // a refused write before
  }
  if (status_ != Ready) {
    return false;
  }
  uint8_t* out = static_cast<uint8_t*>(buffer);
  uint8_t* const end = out + size;
  uint8_t* const window = window_.get();
  int r = r_;
  while (out != end) {
    if (copyIndex_ < copyLength_) {
      int available = copyLength_ - copyIndex_;
      if (available > end - out) {
        available = int(end - out);
      }
      int from = (copyStart_ + copyIndex_) & (N - 1);
      if (from + available <= N && r + available <= N &&
          (from + available <= r || r + available <= from)) {
        // Neither side wraps and they do not overlap: two plain copies.
        std::memcpy(out, window + from, size_t(available));
        std::memcpy(window + r, out, size_t(available));
        out += available;
        r = (r + available) & (N - 1);
      } else {
        for (int k = 0; k < available; ++k) {
          uint8_t c = window[(from + k) & (N - 1)];
          *out++ = c;
          window[r] = c;
          r = (r + 1) & (N - 1);
        }
      }
      copyIndex_ += available;
      position_ += uint32_t(available);
      continue;
    }
    unsigned symbol = coder_->decodeChar();
    unsigned distance = symbol < 256 ? 0 : coder_->decodePosition();
    // Missing input is decoded as zero bits: what follows is not the data,
    // and a code that has run out must not be decoded on without end.
    if (coder_->inputExhausted()) {
      r_ = r;
      return failAtInputEnd();
    }
    if (symbol < 256) {
      *out++ = uint8_t(symbol);
      window[r] = uint8_t(symbol);
      r = (r + 1) & (N - 1);
      ++position_;
    } else {
      copyStart_ = (r - int(distance) - 1) & (N - 1);
      copyLength_ = int(symbol) - 253;
      copyIndex_ = 0;
    }
  }
  r_ = r;
  return true;
}

bool LZHRStream::failAtInputEnd() {
  status_ = source_->getStatus();
  if (status_ == Ready) {
    status_ = EndOfStream;
  }
  return false;
}

bool LZHRStream::setPosition(uint32_t position) {
  if (source_ == nullptr) {
    return false;
  }
  uint32_t distance = 0;
  if (position < position_) {
    if (!source_->setPosition(0)) {
      status_ = source_->getStatus();
      return false;
    }
    restart();
    status_ = source_->getStatus();
    distance = position;
  } else {
    distance = position - position_;
  }
  return skipByReading(*this, distance);
}

void LZHRStream::close() {
  if (source_ == nullptr) {
    return;
  }
  source_ = nullptr;
  coder_->setStream(nullptr);
  status_ = Detached;
}
