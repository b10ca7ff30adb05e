#include "Core/code/UTTime.h"

namespace {

// Signed 32-bit arithmetic that wraps instead of overflowing.
int32_t wrap32(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

}  // namespace

UTTime::UTTime() : milliseconds_(0) {}

UTTime::UTTime(int hours, int minutes, int seconds, int milliseconds) : milliseconds_(0) {
  set(hours, minutes, seconds, milliseconds);
}

void UTTime::set(int hours, int minutes, int seconds, int milliseconds) {
  uint32_t total = static_cast<uint32_t>(hours) * 60u + static_cast<uint32_t>(minutes);
  total = total * 60u + static_cast<uint32_t>(seconds);
  total = total * 1000u + static_cast<uint32_t>(milliseconds);
  milliseconds_ = static_cast<int32_t>(total) % kMsPerDay;
}

void UTTime::set(int32_t milliseconds) {
  milliseconds_ = 0;
  add(milliseconds);
}

int32_t UTTime::add(int32_t milliseconds) {
  const int32_t sum = wrap32(static_cast<int64_t>(milliseconds_) + milliseconds);
  int32_t carry = sum / kMsPerDay;
  int32_t rest = sum % kMsPerDay;
  if (rest < 0) {
    rest += kMsPerDay;
    carry -= 1;
  }
  milliseconds_ = rest;
  return carry;
}

int32_t UTTime::add(const UTTime& other) { return add(other.milliseconds_); }

int32_t UTTime::get() const { return milliseconds_; }

void UTTime::get(int* hours, int* minutes, int* seconds, int* milliseconds) const {
  int32_t rest = milliseconds_;
  if (hours) *hours = rest / 3600000;
  rest %= 3600000;
  if (minutes) *minutes = rest / 60000;
  rest %= 60000;
  if (seconds) *seconds = rest / 1000;
  if (milliseconds) *milliseconds = rest % 1000;
}

UTTime& UTTime::operator=(const UTTime& other) {
  milliseconds_ = other.milliseconds_;
  return *this;
}

UTTime& UTTime::operator()(const UTTime& other) {
  milliseconds_ = other.milliseconds_;
  return *this;
}

UTTime& UTTime::operator()(int32_t milliseconds) {
  set(milliseconds);
  return *this;
}

UTTime& UTTime::operator+=(int32_t milliseconds) {
  add(milliseconds);
  return *this;
}

UTTime& UTTime::operator+=(const UTTime& other) {
  add(other.milliseconds_);
  return *this;
}

// Negated in 32 bits, so the most negative value wraps to itself.
UTTime& UTTime::operator-=(int32_t milliseconds) {
  add(wrap32(-static_cast<int64_t>(milliseconds)));
  return *this;
}

UTTime& UTTime::operator-=(const UTTime& other) { return *this -= other.milliseconds_; }

UTTime& UTTime::operator*=(uint32_t factor) {
  // Formed unsigned: the signed product may overflow, which C++ leaves undefined.
  const int32_t product = static_cast<int32_t>(static_cast<uint32_t>(milliseconds_) * factor);
  milliseconds_ = product % kMsPerDay;
  return *this;
}

UTTime& UTTime::operator/=(uint32_t divisor) {
  if (divisor != 0) {
    milliseconds_ = static_cast<int32_t>(static_cast<uint32_t>(milliseconds_) / divisor);
  }
  return *this;
}

int UTTime::operator==(const UTTime& other) const { return milliseconds_ == other.milliseconds_; }
int UTTime::operator!=(const UTTime& other) const { return milliseconds_ != other.milliseconds_; }
int UTTime::operator<(const UTTime& other) const { return milliseconds_ < other.milliseconds_; }
int UTTime::operator<=(const UTTime& other) const { return milliseconds_ <= other.milliseconds_; }
int UTTime::operator>(const UTTime& other) const { return milliseconds_ > other.milliseconds_; }
int UTTime::operator>=(const UTTime& other) const { return milliseconds_ >= other.milliseconds_; }
