/*
 * Converts between calendar fields, ISO 8601 text and a count of 100 ns ticks since 0001-01-01
 * UTC, kept with an offset in minutes. FromLocal checks the fields and turns local time into UTC
 * ticks; Parse reads text and ends in it, so both accept the same ranges. ToIsoString goes the
 * other way, adding the offset back before it splits the ticks. Now and AddTicks build a value
 * directly, without those range checks.
 */
#include "game/core/DateTime.h"

#include <chrono>
#include <ctime>

#include <fmt/format.h>

namespace Utilities {
namespace {

constexpr std::int64_t kTicksPerMinute = 60 * DateTime::kTicksPerSecond;
// 864,000,000,000 ticks, which needs 64-bit arithmetic.
constexpr std::int64_t kTicksPerDay = 24 * 60 * kTicksPerMinute;
// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kEpochDays = 719162;
constexpr int kMaxOffsetMinutes = 14 * 60;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so a leap day falls at the end of its year: January and February
  // belong to the year before.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year: 1 March gives 0 and 1 January gives 306.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01, era is 4 and doe is 135080, so 584388 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil; the two must keep the same shift and March-based year. Day 0 gives
// era 4, yoe 369, doy 306 and mp 10, hence 1 January, and the last line moves the year from 1969
// to 1970.
void CivilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

// The month must be 1 to 12, as it indexes the table. 2000 is a leap year, 1900 is not.
int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : kDays[m - 1];
}

// Minutes east of UTC at that instant, daylight saving included; 0 when the conversion fails.
int LocalOffsetMinutesAt(std::time_t t) {
  std::tm local{};
  if (!localtime_r(&t, &local)) return 0;
  return static_cast<int>(local.tm_gmtoff / 60);
}

// Reads exactly `n` digits at `pos`.
bool Digits(std::string_view s, size_t& pos, int n, int& out) {
  if (pos + static_cast<size_t>(n) > s.size()) return false;
  int v = 0;
  for (int i = 0; i < n; ++i) {
    char c = s[pos + static_cast<size_t>(i)];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  // Position and output change only once all digits have passed, so a failed call leaves both as
  // they were.
  pos += static_cast<size_t>(n);
  out = v;
  return true;
}

bool Expect(std::string_view s, size_t& pos, char c) {
  if (pos >= s.size() || s[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

std::optional<DateTime> DateTime::FromLocal(int year, int month, int day, int hour, int minute,
                                            int second, std::int64_t fractionTicks,
                                            int offsetMinutes) {
  // The month is tested before DaysInMonth uses it, so this order matters. Second 60 is refused.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59 || fractionTicks < 0 || fractionTicks >= kTicksPerSecond ||
      offsetMinutes < -kMaxOffsetMinutes || offsetMinutes > kMaxOffsetMinutes)
    return std::nullopt;
  const std::int64_t days =
      DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kEpochDays;
  const std::int64_t local =
      days * kTicksPerDay +
      (static_cast<std::int64_t>(hour) * 3600 + minute * 60 + second) * kTicksPerSecond +
      fractionTicks;
  // 12:00 at +02:00 is stored as 10:00 UTC.
  return DateTime(local - offsetMinutes * kTicksPerMinute, offsetMinutes);
}

DateTime DateTime::Now() {
  const auto now = std::chrono::system_clock::now();
  const auto sinceEpoch =
      std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
  const std::int64_t ticks = kEpochDays * kTicksPerDay + sinceEpoch / 100;
  return DateTime(ticks, LocalOffsetMinutesAt(std::chrono::system_clock::to_time_t(now)));
}

// The offset is kept, even if the sum crosses a daylight saving change.
DateTime DateTime::AddTicks(std::int64_t ticks) const {
  return DateTime(utcTicks_ + ticks, offsetMinutes_);
}

// Fractions of a tick are cut off towards zero.
DateTime DateTime::AddSeconds(double seconds) const {
  return AddTicks(static_cast<std::int64_t>(seconds * static_cast<double>(kTicksPerSecond)));
}

std::string DateTime::ToIsoString() const {
  const std::int64_t local = utcTicks_ + offsetMinutes_ * kTicksPerMinute;
  std::int64_t days = local / kTicksPerDay;
  std::int64_t rest = local % kTicksPerDay;
  // Division truncates towards zero, so a time before year 1 leaves a negative rest: -1 tick
  // becomes day -1 and the last tick of that day.
  if (rest < 0) {
    rest += kTicksPerDay;
    --days;
  }
  std::int64_t y;
  unsigned m, d;
  CivilFromDays(days - kEpochDays, y, m, d);
  const std::int64_t secs = rest / kTicksPerSecond;
  std::int64_t frac = rest % kTicksPerSecond;
  std::string out = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", y, m, d, secs / 3600,
                                secs / 60 % 60, secs % 60);
  if (frac != 0) {
    // Padding to seven digits keeps the place value before trailing zeros go: 500,000 ticks become
    // "0500000", then ".05".
    std::string digits = fmt::format("{:07}", frac);
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    out += '.';
    out += digits;
  }
  // The sign is written separately, since -30 minutes has an hour part of 0 that would lose it.
  const int off = offsetMinutes_ < 0 ? -offsetMinutes_ : offsetMinutes_;
  out += fmt::format("{}{:02}:{:02}", offsetMinutes_ < 0 ? '-' : '+', off / 60, off % 60);
  return out;
}

std::optional<DateTime> DateTime::Parse(std::string_view s) {
  size_t p = 0;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
  if (!Digits(s, p, 4, y) || !Expect(s, p, '-') || !Digits(s, p, 2, mo) || !Expect(s, p, '-') ||
      !Digits(s, p, 2, d) || !Expect(s, p, 'T') || !Digits(s, p, 2, h) || !Expect(s, p, ':') ||
      !Digits(s, p, 2, mi) || !Expect(s, p, ':') || !Digits(s, p, 2, sec))
    return std::nullopt;
  std::int64_t frac = 0;
  if (p < s.size() && s[p] == '.') {
    ++p;
    int count = 0;
    while (p < s.size() && s[p] >= '0' && s[p] <= '9') {
      if (++count > 7) return std::nullopt;
      frac = frac * 10 + (s[p++] - '0');
    }
    if (count == 0) return std::nullopt;
    // Scales to ticks: ".25" is read as 25 and becomes 2,500,000.
    for (; count < 7; ++count) frac *= 10;
  }
  if (p == s.size()) {
    // No offset: this machine's local time.
    auto guess = FromLocal(y, mo, d, h, mi, sec, frac, 0);
    if (!guess) return std::nullopt;
    const std::int64_t unixSeconds =
        (guess->utcTicks_ - kEpochDays * kTicksPerDay) / kTicksPerSecond;
    int offset = LocalOffsetMinutesAt(static_cast<std::time_t>(unixSeconds));
    // The first offset was looked up as if the local time were UTC, which can land on the wrong
    // side of a clock change. If a zone goes from +60 to +120 at 01:00 UTC, local 01:30 that day
    // first finds 120; looking again two hours earlier finds the right 60.
    offset = LocalOffsetMinutesAt(static_cast<std::time_t>(unixSeconds - offset * 60));
    return FromLocal(y, mo, d, h, mi, sec, frac, offset);
  }
  int offset = 0;
  if (s[p] == 'Z') {
    ++p;
  } else if (s[p] == '+' || s[p] == '-') {
    const int sign = s[p++] == '-' ? -1 : 1;
    int oh = 0, om = 0;
    if (!Digits(s, p, 2, oh) || !Expect(s, p, ':') || !Digits(s, p, 2, om) || om > 59)
      return std::nullopt;
    // Only the minutes are bounded above; FromLocal refuses totals beyond 14 hours.
    offset = sign * (oh * 60 + om);
  } else {
    return std::nullopt;
  }
  // Text left after the offset makes the whole string invalid.
  if (p != s.size()) return std::nullopt;
  return FromLocal(y, mo, d, h, mi, sec, frac, offset);
}

}  // namespace Utilities
