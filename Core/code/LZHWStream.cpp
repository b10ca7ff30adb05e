#include "Core/code/LZHWStream.h"

#include <bit>
#include <cstring>

namespace {

// The first index from 1 to 59 where the two strings of 60 bytes differ, 60
// when they do not: eight bytes at a time, then one at a time.
int firstDifference(const uint8_t* a, const uint8_t* b) {
  constexpr int F = LZHCoder::kLookAhead;
  int i = 1;
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 8 <= F; i += 8) {
      uint64_t x, y;
      std::memcpy(&x, a + i, 8);
      std::memcpy(&y, b + i, 8);
      if (x != y) {
        return i + std::countr_zero(x ^ y) / 8;
      }
    }
  }
  while (i < F && a[i] == b[i]) {
    ++i;
  }
  return i;
}

}  // namespace

LZHWStream::LZHWStream()
    : coder_(std::make_unique<LZHCoder>()),
      text_(std::make_unique<uint8_t[]>(N + F - 1)),
      left_(std::make_unique<uint16_t[]>(N + 1)),
      right_(std::make_unique<uint16_t[]>(N + 257)),
      parent_(std::make_unique<uint16_t[]>(N + 1)) {
  status_ = Detached;
}

LZHWStream::LZHWStream(StreamIO* destination) : LZHWStream() { attach(destination); }

LZHWStream::~LZHWStream() { LZHWStream::close(); }

void LZHWStream::attach(StreamIO* destination) {
  close();
  if (destination == nullptr) {
    return;
  }
  destination_ = destination;
  status_ = destination->getStatus();
  coder_->setStream(destination);
  coder_->start();
  initTree();
  // Spaces before the first coded byte; the rest starts as zeros, as in the
  // published coder, so that the code for given bytes is always the same.
  std::memset(text_.get(), ' ', N - F);
  std::memset(text_.get() + (N - F), 0, 2 * F - 1);
  r_ = N - F;
  s_ = 0;
  lookAheadLength_ = 0;
  started_ = false;
  lastMatchLength_ = 0;
  consumedInMatch_ = 0;
  matchPosition_ = 0;
  matchLength_ = 0;
  consumed_ = 0;
  position_ = 0;
}

uint32_t LZHWStream::getPosition() { return position_; }

bool LZHWStream::setPosition(uint32_t position) {
  if (position == consumed_) {
    return true;
  }
  status_ = IllegalOperation;
  return false;
}

int32_t LZHWStream::getCapability(int32_t query) {
  switch (query) {
    case KindCode: return KindLZHW;
    case CanWrite:
    case Transforms: return 1;
    default: return 0;
  }
}

bool LZHWStream::read(uint32_t, void*) {
  status_ = IllegalOperation;
  return false;
}

void LZHWStream::initTree() {
  for (int i = N + 1; i <= N + 256; ++i) {
    right_[i] = kNil;
  }
  for (int i = 0; i < N; ++i) {
    parent_[i] = kNil;
  }
}

// Inserts the string at r into its tree and finds the longest match for it
// (the nearest of equal length); a full-length match replaces the old node.
void LZHWStream::insertNode(int r) {
  int cmp = 1;
  const uint8_t* key = &text_[r];
  int p = N + 1 + key[0];
  right_[r] = left_[r] = kNil;
  matchLength_ = 0;
  for (;;) {
    if (cmp >= 0) {
      if (right_[p] != kNil) {
        p = right_[p];
      } else {
        right_[p] = uint16_t(r);
        parent_[r] = uint16_t(p);
        return;
      }
    } else {
      if (left_[p] != kNil) {
        p = left_[p];
      } else {
        left_[p] = uint16_t(r);
        parent_[r] = uint16_t(p);
        return;
      }
    }
    int i = firstDifference(key, &text_[p]);
    cmp = i < F ? int(key[i]) - int(text_[p + i]) : 0;
    if (i > LZHCoder::kThreshold) {
      int distance = ((r - p) & (N - 1)) - 1;
      if (i > matchLength_) {
        matchPosition_ = distance;
        matchLength_ = i;
        if (matchLength_ >= F) {
          break;
        }
      }
      if (i == matchLength_ && distance < matchPosition_) {
        matchPosition_ = distance;
      }
    }
  }
  parent_[r] = parent_[p];
  left_[r] = left_[p];
  right_[r] = right_[p];
  parent_[left_[p]] = uint16_t(r);
  parent_[right_[p]] = uint16_t(r);
  if (right_[parent_[p]] == p) {
    right_[parent_[p]] = uint16_t(r);
  } else {
    left_[parent_[p]] = uint16_t(r);
  }
  parent_[p] = kNil;
}

void LZHWStream::deleteNode(int p) {
  if (parent_[p] == kNil) {
    return;
  }
  int q;
  if (right_[p] == kNil) {
    q = left_[p];
  } else if (left_[p] == kNil) {
    q = right_[p];
  } else {
    q = left_[p];
    if (right_[q] != kNil) {
      do {
        q = right_[q];
      } while (right_[q] != kNil);
      right_[parent_[q]] = left_[q];
      parent_[left_[q]] = parent_[q];
      left_[q] = left_[p];
      parent_[left_[p]] = uint16_t(q);
    }
    right_[q] = right_[p];
    parent_[right_[p]] = uint16_t(q);
  }
  parent_[q] = parent_[p];
  if (right_[parent_[p]] == p) {
    right_[parent_[p]] = uint16_t(q);
  } else {
    left_[parent_[p]] = uint16_t(q);
  }
  parent_[p] = kNil;
}

void LZHWStream::startMatching() {
  for (int i = 1; i <= F; ++i) {
    insertNode(r_ - i);
  }
  insertNode(r_);
  started_ = true;
}

void LZHWStream::codeToken() {
  if (matchLength_ > lookAheadLength_) {
    matchLength_ = lookAheadLength_;
  }
  if (matchLength_ <= LZHCoder::kThreshold) {
    matchLength_ = 1;
    coder_->encodeChar(text_[r_]);
  } else {
    coder_->encodeChar(unsigned(255 - LZHCoder::kThreshold + matchLength_));
    coder_->encodePosition(unsigned(matchPosition_));
  }
  lastMatchLength_ = matchLength_;
  consumedInMatch_ = 0;
}

void LZHWStream::failFromDestination() {
  if (status_ == Ready) {
    int32_t status = destination_->getStatus();
    status_ = status != Ready ? status : Error;
  }
}

bool LZHWStream::write(uint32_t size, const void* data) {
  position_ += size;
  if (destination_ == nullptr) {
    return false;
  }
  if (size == 0) {
    return true;
  }
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  const uint8_t* end = bytes + size;
  if (!started_) {
    while (lookAheadLength_ < F && bytes != end) {
      text_[r_ + lookAheadLength_++] = *bytes++;
      ++consumed_;
    }
    if (lookAheadLength_ < F) {
      return true;
    }
    startMatching();
  }
  while (bytes != end) {
    if (consumedInMatch_ >= lastMatchLength_) {
      codeToken();
    }
    while (consumedInMatch_ < lastMatchLength_ && bytes != end) {
      uint8_t c = *bytes++;
      deleteNode(s_);
      text_[s_] = c;
      if (s_ < F - 1) {
        text_[s_ + N] = c;
      }
      s_ = (s_ + 1) & (N - 1);
      r_ = (r_ + 1) & (N - 1);
      insertNode(r_);
      ++consumed_;
      ++consumedInMatch_;
    }
  }
  // The code goes out in pieces; a destination that refused one makes this
  // writer fail from then on.
  if (coder_->outputFailed()) {
    failFromDestination();
    return false;
  }
  return status_ == Ready;
}

bool LZHWStream::flush() {
  if (destination_ == nullptr) {
    return false;
  }
  if (!started_) {
    startMatching();
  }
  while (lookAheadLength_ > 0) {
    if (consumedInMatch_ >= lastMatchLength_) {
      codeToken();
    }
    while (consumedInMatch_ < lastMatchLength_ && lookAheadLength_ > 0) {
      deleteNode(s_);
      s_ = (s_ + 1) & (N - 1);
      r_ = (r_ + 1) & (N - 1);
      --lookAheadLength_;
      ++consumed_;
      ++consumedInMatch_;
      if (lookAheadLength_ > 0) {
        insertNode(r_);
      }
    }
  }
  coder_->encodeEnd();
  bool ok = !coder_->outputFailed();
  destination_ = nullptr;
  coder_->setStream(nullptr);
  status_ = Detached;
  return ok;
}

void LZHWStream::close() {
  if (destination_ != nullptr) {
    flush();
  }
}
