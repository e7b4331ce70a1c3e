#pragma once
// A point in time on a local clock: the instant (100-ns ticks since 0001-01-01 UTC) and the UTC
// offset the clock had. Written as ISO 8601 local time with up to seven fraction digits
// (trailing zeros dropped) and the offset: 2025-01-31T18:05:09.1234567+03:00.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/JsonFields.h"

namespace Utilities {

class DateTime {
 public:
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;

  DateTime() = default;
  // The local civil time given and its offset from UTC in minutes.
  static std::optional<DateTime> FromLocal(int year, int month, int day, int hour, int minute,
                                           int second, std::int64_t fractionTicks,
                                           int offsetMinutes);
  // Now, on this machine's clock and time zone.
  static DateTime Now();

  std::int64_t utcTicks() const { return utcTicks_; }
  int offsetMinutes() const { return offsetMinutes_; }

  DateTime AddSeconds(double seconds) const;
  DateTime AddTicks(std::int64_t ticks) const;

  std::string ToIsoString() const;
  // Accepts what ToIsoString writes, "Z" for UTC and, without an offset, this machine's zone.
  static std::optional<DateTime> Parse(std::string_view text);

  // Instants compare; the offset is only how the time is shown.
  friend bool operator==(const DateTime& a, const DateTime& b) {
    return a.utcTicks_ == b.utcTicks_;
  }
  friend std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) {
    return a.utcTicks_ <=> b.utcTicks_;
  }

 private:
  DateTime(std::int64_t utcTicks, int offsetMinutes)
      : utcTicks_(utcTicks), offsetMinutes_(offsetMinutes) {}
  std::int64_t utcTicks_ = 0;
  int offsetMinutes_ = 0;
};

}  // namespace Utilities

namespace Utilities::Json {
template <>
struct Codec<DateTime> {
  static bool Read(const ordered_json& j, DateTime& out, ReadContext& ctx) {
    if (!j.is_string()) return ctx.Expected("a date and time", j), false;
    auto parsed = DateTime::Parse(j.get_ref<const std::string&>());
    if (!parsed) return ctx.Expected("a date and time", j), false;
    out = *parsed;
    return true;
  }
  static ordered_json Write(const DateTime& v) { return v.ToIsoString(); }
};
}  // namespace Utilities::Json
