/*
 * Checks the calendar date, the time of day and the pair that joins them. Dates are held as one
 * unsigned day number, so conversions are tested in both directions, and arithmetic reduces to
 * adding to that number. Times are milliseconds since midnight, and adding to one brings the sum
 * back into a day and returns the whole days left over. The last test feeds that carry into the
 * date, which is how a combined stamp moves past midnight.
 */
#include "Core/code/UTDate.h"
#include "Core/code/UTDateTime.h"
#include "Core/code/UTTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

namespace {

struct DateCase {
  int month, day, year;
  uint32_t dayNumber;
};

TEST(UTDate, KnownDatesGiveTheirDayNumbersAndBack) {
  // The rows sit on the edges of the leap rules: 28 February and 1 March 1900 are consecutive
  // numbers because 1900 has no leap day, while 29 February 2000 is 59 days after 1 January 2000.
  // The earliest row is the first day of the Gregorian calendar.
  const DateCase cases[] = {
      {6, 1, 1940, 2429781}, {11, 11, 1918, 2421908}, {1, 1, 1941, 2429995},
      {1, 1, 1944, 2431090}, {1, 1, 2000, 2451544},   {2, 29, 1940, 2429688},
      {3, 1, 1940, 2429689}, {12, 31, 1939, 2429628}, {2, 28, 1900, 2415078},
      {3, 1, 1900, 2415079}, {2, 29, 2000, 2451603},  {10, 15, 1582, 2299160},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.month << "/" << c.day << "/" << c.year);
    UTDate date(c.month, c.day, c.year);
    EXPECT_EQ(date.get(), c.dayNumber);
    int month = 0, day = 0, year = 0;
    date.get(&month, &day, &year);
    EXPECT_EQ(month, c.month);
    EXPECT_EQ(day, c.day);
    EXPECT_EQ(year, c.year);
  }
}

// The constructor accepts a day or month beyond the end of its range and carries the excess on: 30
// February 1940 is one day past the 29th of a leap year, so it equals 1 March, and month 13 is
// January of the next year.
TEST(UTDate, DaysAndMonthsPastTheEndRollOver) {
  EXPECT_EQ(UTDate(2, 30, 1940).get(), UTDate(3, 1, 1940).get());
  EXPECT_EQ(UTDate(2, 29, 1941).get(), UTDate(3, 1, 1941).get());  // 1941 has no 29 February
  EXPECT_EQ(UTDate(13, 1, 1940).get(), UTDate(1, 1, 1941).get());
  EXPECT_EQ(UTDate(4, 31, 1940).get(), UTDate(5, 1, 1940).get());
}

// Every date of the years 1583 to 9999 against the standard library's
// proleptic Gregorian calendar: day number = days since 1970-01-01 + 2440587.
TEST(UTDate, AgreesWithTheGregorianCalendarFrom1583To9999) {
  using namespace std::chrono;
  int failures = 0;
  for (sys_days d = sys_days(year(1583) / January / 1); d <= sys_days(year(9999) / December / 31);
       d += days(1)) {
    const year_month_day ymd(d);
    const int y = static_cast<int>(ymd.year());
    const int m = static_cast<int>(static_cast<unsigned>(ymd.month()));
    const int dd = static_cast<int>(static_cast<unsigned>(ymd.day()));
    const uint32_t expected = static_cast<uint32_t>(d.time_since_epoch().count() + 2440587);
    UTDate date(m, dd, y);
    int month = 0, day = 0, yr = 0;
    date.get(&month, &day, &yr);
    // One combined condition is tested for each of about three million dates, and a failure is
    // reported only when it breaks, with both directions of the conversion in the message.
    if (date.get() != expected || month != m || day != dd || yr != y) {
      ADD_FAILURE() << m << "/" << dd << "/" << y << " gave " << date.get() << " (expected "
                    << expected << ") and back " << month << "/" << day << "/" << yr;
      // Gives up at the eleventh mismatch, so a broken rule does not flood the log.
      if (++failures > 10) return;
    }
  }
}

TEST(UTDate, ArithmeticCrossesMonthYearAndLeapDay) {
  // The longer steps show where leap days fall: 366 days from 1 June 1940 reach 2 June 1941, since
  // 29 February 1940 is already past, and 1095 is 3 x 365 because 1941 to 1943 have no leap day.
  struct Step {
    int month, day, year, days;
    int toMonth, toDay, toYear;
  } steps[] = {
      {1, 31, 1940, 1, 2, 1, 1940},  {2, 28, 1940, 1, 2, 29, 1940}, {2, 28, 1941, 1, 3, 1, 1941},
      {2, 29, 1940, 1, 3, 1, 1940},  {12, 31, 1940, 1, 1, 1, 1941}, {1, 1, 1941, -1, 12, 31, 1940},
      {3, 1, 1940, -1, 2, 29, 1940}, {6, 1, 1940, 366, 6, 2, 1941}, {1, 1, 1941, 1095, 1, 1, 1944},
      {3, 1, 2000, -1, 2, 29, 2000},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.month << "/" << s.day << "/" << s.year << " + " << s.days);
    UTDate date(s.month, s.day, s.year);
    date += s.days;
    EXPECT_EQ(date.get(), UTDate(s.toMonth, s.toDay, s.toYear).get());
    // Undoes the step on the same object, so subtraction must be the exact inverse of addition.
    date -= s.days;
    EXPECT_EQ(date.get(), UTDate(s.month, s.day, s.year).get());
  }
}

TEST(UTDate, DateOperandsAddAndSubtractDayNumbers) {
  UTDate date(1, 1, 1941);
  UTDate week;
  // A date used as an operand counts only through its day number, so one set to 7 acts as a span
  // of a week.
  week.set(7);
  date += week;
  EXPECT_EQ(date.get(), UTDate(1, 8, 1941).get());
  date -= week;
  EXPECT_EQ(date.get(), UTDate(1, 1, 1941).get());

  UTDate zero;
  zero -= 1;  // wraps around 32 bits
  EXPECT_EQ(zero.get(), 0xFFFFFFFFu);
}

TEST(UTDate, ComparisonsAreUnsignedAndReturnOneOrZero) {
  const UTDate unset;
  const UTDate early(6, 1, 1940), late(1, 1, 1944);
  UTDate huge;
  // As a signed value this would be negative and sort below the other dates, so the comparison
  // with late fails if the operators ever turn signed.
  huge.set(0x80000000u);  // above every date set from a calendar date, as an unsigned value

  EXPECT_EQ(unset.get(), 0u);
  EXPECT_EQ(unset < early, 1);
  EXPECT_EQ(early < late, 1);
  EXPECT_EQ(late < huge, 1);
  EXPECT_EQ(late > early, 1);
  EXPECT_EQ(early > late, 0);
  EXPECT_EQ(early <= early, 1);
  EXPECT_EQ(early >= late, 0);
  EXPECT_EQ(early == UTDate(6, 1, 1940), 1);
  EXPECT_EQ(early != late, 1);
  EXPECT_EQ(early != UTDate(6, 1, 1940), 0);
}

TEST(UTDate, CallOperatorsAssign) {
  UTDate date;
  UTDate& same = date(2429781u);
  EXPECT_EQ(&same, &date);
  EXPECT_EQ(date.get(), 2429781u);
  UTDate other;
  other(date);
  EXPECT_EQ(other.get(), 2429781u);
}

// carry is the number of whole days that add returns, negative when the sum falls before midnight.
struct AddCase {
  int32_t start, delta;
  int32_t result, carry;
};

TEST(UTTime, AddNormalisesAndReturnsTheFloorCarry) {
  const int32_t hour = 3600000, day = UTTime::kMsPerDay;
  // The carry rounds down, not towards zero, which keeps the result within 0 to day - 1. In the
  // row that starts at 12 h, adding -3 days and -13 h gives -3 days and -1 h, which is -4 days and
  // 23 h.
  const AddCase cases[] = {
      {23 * hour, 2 * hour, 1 * hour, 1},
      {1 * hour, -2 * hour, 23 * hour, -1},
      {0, -day, 0, -1},
      {0, 3 * day + 5, 5, 3},
      {0, -1, day - 1, -1},
      {day - 1, 1, 0, 1},
      {12 * hour, -3 * day - 13 * hour, 23 * hour, -4},
      {0, 0, 0, 0},
  };
  for (const AddCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " + " << c.delta);
    UTTime time;
    time.set(c.start);
    EXPECT_EQ(time.add(c.delta), c.carry);
    EXPECT_EQ(time.get(), c.result);
  }
}

TEST(UTTime, SetFromPartsTakesTheRemainderOfADay) {
  EXPECT_EQ(UTTime(25, 0, 0, 0).get(), 3600000);
  EXPECT_EQ(UTTime(12, 30, 15, 250).get(), 45015250);
  EXPECT_EQ(UTTime(24, 0, 0, 0).get(), 0);
  UTTime t;
  t.set(-5 * UTTime::kMsPerDay - 7);  // through add: the carry is dropped
  EXPECT_EQ(t.get(), UTTime::kMsPerDay - 7);
}

TEST(UTTime, GetSplitsAndSkipsNullParts) {
  const UTTime time(13, 45, 30, 125);
  // The -1 values cannot come from a valid time, so a part that was not written shows up.
  int h = -1, m = -1, s = -1, ms = -1;
  time.get(&h, &m, &s, &ms);
  EXPECT_EQ(h, 13);
  EXPECT_EQ(m, 45);
  EXPECT_EQ(s, 30);
  EXPECT_EQ(ms, 125);

  int minutesOnly = -1;
  time.get(nullptr, &minutesOnly, nullptr, nullptr);
  EXPECT_EQ(minutesOnly, 45);
  time.get(nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(time.get(), 49530125);
}

TEST(UTTime, CompoundOperatorsDropTheCarry) {
  UTTime time(23, 0, 0, 0);
  time += UTTime(2, 0, 0, 0);
  EXPECT_EQ(time, UTTime(1, 0, 0, 0));
  // 1 h less 2 h is -1 h, which comes back as 23 h; the carry of -1 is lost, so a caller that
  // needs the day change must use add.
  time -= 2 * 3600000;
  EXPECT_EQ(time, UTTime(23, 0, 0, 0));
  time -= UTTime(23, 0, 0, 0);
  EXPECT_EQ(time.get(), 0);
  time(90000000);
  EXPECT_EQ(time.get(), 3600000);
  time -= INT32_MIN;  // negates to itself in 32 bits, no overflow
  EXPECT_GE(time.get(), 0);
  EXPECT_LT(time.get(), UTTime::kMsPerDay);
}

TEST(UTTime, MultiplyWrapsAsSigned32BitAndMayLeaveANegativeTime) {
  UTTime time(1, 0, 0, 0);
  time *= 25;
  EXPECT_EQ(time.get(), 3600000);

  // 80000000 x 27 = 2160000000 wraps to -2134967296; its signed remainder is negative.
  UTTime wrapped;
  wrapped.set(80000000);
  wrapped *= 27;
  // The remainder takes the sign of the wrapped product: -2134967296 + 24 x 86400000 = -61367296.
  EXPECT_EQ(wrapped.get(), -2134967296 % UTTime::kMsPerDay);
  EXPECT_LT(wrapped.get(), 0);
  EXPECT_EQ(wrapped < UTTime(), 1);  // signed comparison: below midnight
}

TEST(UTTime, DivideIsUnsignedAndIgnoresZero) {
  UTTime time(12, 0, 0, 0);
  time /= 4;
  EXPECT_EQ(time, UTTime(3, 0, 0, 0));
  time /= 0;
  EXPECT_EQ(time, UTTime(3, 0, 0, 0));

  UTTime negative;
  negative.set(80000000);
  negative *= 27;  // negative, as above
  const uint32_t asUnsigned = static_cast<uint32_t>(negative.get());
  negative /= 2;
  // Read as unsigned, -61367296 is 4233600000, and half of that is 2116800000. The quotient is not
  // reduced to a day, so the stored time may exceed kMsPerDay.
  EXPECT_EQ(negative.get(), static_cast<int32_t>(asUnsigned / 2));
}

TEST(UTTime, ComparisonsReturnOneOrZero) {
  const UTTime a(1, 0, 0, 0), b(2, 0, 0, 0);
  EXPECT_EQ(a < b, 1);
  EXPECT_EQ(a > b, 0);
  EXPECT_EQ(a <= a, 1);
  EXPECT_EQ(b >= a, 1);
  EXPECT_EQ(a == b, 0);
  EXPECT_EQ(a != b, 1);
}

TEST(UTDateTime, IsTwoZeroWordsDateFirst) {
  UTDateTime stamp;
  EXPECT_EQ(stamp.date.get(), 0u);
  EXPECT_EQ(stamp.time.get(), 0);

  stamp.date.set(6, 1, 1940);
  stamp.time.set(12, 0, 0, 0);
  uint32_t words[2];
  // Copying the raw bytes fixes the layout: the date must be the first 32-bit word and the time
  // the second, with nothing before or between them.
  std::memcpy(words, &stamp, sizeof words);
  EXPECT_EQ(words[0], 2429781u);
  EXPECT_EQ(words[1], 43200000u);
}

TEST(UTDateTime, AdvancingByMillisecondsCarriesIntoTheDate) {
  UTDateTime stamp;
  stamp.date.set(12, 31, 1940);
  stamp.time.set(23, 30, 0, 0);
  // 23:30 plus one hour is 24:30, so add leaves 0:30 in the time and returns 1, which moves the
  // date to 1 January.
  stamp.date += stamp.time.add(3600000);
  EXPECT_EQ(stamp.date, UTDate(1, 1, 1941));
  EXPECT_EQ(stamp.time, UTTime(0, 30, 0, 0));
}

}  // namespace
