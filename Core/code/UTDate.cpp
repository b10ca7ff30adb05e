#include "Core/code/UTDate.h"

namespace {

// The constants the conversions use; the single-precision ones are used at
// their float value, widened to double, as the day numbers depend on it.
constexpr double kDaysPerMonthF = static_cast<double>(30.6001f);
constexpr double kInvDaysPerCenturyF = static_cast<double>(static_cast<float>(1.0 / 36524.25));
constexpr double kDaysPerMonth = 30.6001;
constexpr double kInvDaysPerYear = 0.0027378507871321013;
constexpr double kInvDaysPerMonth = 0.03267963176590926;

// Truncation toward zero, as every conversion here does.
int64_t trunc64(double value) { return static_cast<int64_t>(value); }

}  // namespace

UTDate::UTDate() : dayNumber_(0) {}

UTDate::UTDate(int month, int day, int year) : dayNumber_(0) { set(month, day, year); }

void UTDate::set(int month, int day, int year) {
  uint32_t m = static_cast<uint32_t>(month);
  uint32_t y = static_cast<uint32_t>(year);
  if (m < 3) {
    y -= 1;
    m += 12;
  }
  const int64_t c = y / 100;
  const int64_t a = trunc64((static_cast<double>(y) + 4716.0) * 365.25);
  const int64_t b = trunc64((static_cast<double>(m) + 1.0) * kDaysPerMonthF);
  const int64_t s = static_cast<int64_t>(day) + b + a + 2 - c + c / 4;
  dayNumber_ = static_cast<uint32_t>(trunc64(static_cast<double>(s) - 1524.5));
}

void UTDate::set(uint32_t dayNumber) { dayNumber_ = dayNumber; }

uint32_t UTDate::get() const { return dayNumber_; }

void UTDate::get(int* month, int* day, int* year) const {
  const int64_t z = static_cast<int64_t>(dayNumber_) + 1;
  const int64_t alpha = trunc64((static_cast<double>(z) - 1867216.25) * kInvDaysPerCenturyF);
  const int64_t a = z + 1 + alpha - alpha / 4;
  const int64_t b = a + 1524;
  const int64_t q = trunc64((static_cast<double>(b) - 122.1) * kInvDaysPerYear);
  const int64_t r = trunc64(static_cast<double>(q) * 365.25);
  const int64_t e = trunc64(static_cast<double>(b - r) * kInvDaysPerMonth);
  const int64_t d = b - r - trunc64(static_cast<double>(e) * kDaysPerMonth);
  const int64_t m = (e - 1 > 12) ? e - 13 : e - 1;
  *month = static_cast<int>(m);
  *day = static_cast<int>(d);
  *year = static_cast<int>(m < 3 ? q - 4715 : q - 4716);
}

UTDate& UTDate::operator=(const UTDate& other) {
  dayNumber_ = other.dayNumber_;
  return *this;
}

UTDate& UTDate::operator()(const UTDate& other) {
  dayNumber_ = other.dayNumber_;
  return *this;
}

UTDate& UTDate::operator()(uint32_t dayNumber) {
  dayNumber_ = dayNumber;
  return *this;
}

UTDate& UTDate::operator+=(int32_t days) {
  dayNumber_ += static_cast<uint32_t>(days);
  return *this;
}

UTDate& UTDate::operator-=(int32_t days) {
  dayNumber_ -= static_cast<uint32_t>(days);
  return *this;
}

UTDate& UTDate::operator+=(const UTDate& other) {
  dayNumber_ += other.dayNumber_;
  return *this;
}

UTDate& UTDate::operator-=(const UTDate& other) {
  dayNumber_ -= other.dayNumber_;
  return *this;
}

int UTDate::operator==(const UTDate& other) const { return dayNumber_ == other.dayNumber_; }
int UTDate::operator!=(const UTDate& other) const { return dayNumber_ != other.dayNumber_; }
int UTDate::operator<(const UTDate& other) const { return dayNumber_ < other.dayNumber_; }
int UTDate::operator<=(const UTDate& other) const { return dayNumber_ <= other.dayNumber_; }
int UTDate::operator>(const UTDate& other) const { return dayNumber_ > other.dayNumber_; }
int UTDate::operator>=(const UTDate& other) const { return dayNumber_ >= other.dayNumber_; }
