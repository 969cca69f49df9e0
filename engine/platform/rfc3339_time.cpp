/*
 * Turns RFC 3339 text into a system clock time by walking it once from left to right. Digits and
 * Expect share the position `at` and move it only on success, so each field must be read in the
 * order it is written. Ranges are checked after the whole text has matched, and the offset is
 * taken off last to reach UTC.
 */
#include "engine/platform/rfc3339_time.h"

#include <cstdint>

namespace engine {

namespace {

/// Reads exactly `count` digits at `at`, moving past them.
std::optional<int> Digits(std::string_view text, size_t& at, size_t count) {
  if (at + count > text.size()) return std::nullopt;
  int value = 0;
  for (size_t i = 0; i < count; ++i) {
    const char c = text[at + i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  at += count;
  return value;
}

bool Expect(std::string_view text, size_t& at, char c) {
  // A lower-case t is accepted only where T is expected; other characters must match exactly.
  if (at >= text.size() || (text[at] != c && !(c == 'T' && text[at] == 't'))) return false;
  ++at;
  return true;
}

}  // namespace

std::optional<std::chrono::system_clock::time_point> ParseRfc3339(std::string_view text) {
  using namespace std::chrono;
  size_t at = 0;
  const auto y = Digits(text, at, 4);
  if (!y || !Expect(text, at, '-')) return std::nullopt;
  const auto mo = Digits(text, at, 2);
  if (!mo || !Expect(text, at, '-')) return std::nullopt;
  const auto d = Digits(text, at, 2);
  if (!d || !Expect(text, at, 'T')) return std::nullopt;
  const auto h = Digits(text, at, 2);
  if (!h || !Expect(text, at, ':')) return std::nullopt;
  const auto mi = Digits(text, at, 2);
  if (!mi || !Expect(text, at, ':')) return std::nullopt;
  const auto s = Digits(text, at, 2);
  if (!s) return std::nullopt;

  int64_t nanos = 0;
  if (at < text.size() && text[at] == '.') {
    ++at;
    int digits = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
      // Digits past the ninth are read but dropped, which keeps `nanos` below one second and free
      // of overflow.
      if (digits < 9) nanos = nanos * 10 + (text[at] - '0');
      ++digits;
      ++at;
    }
    if (digits == 0) return std::nullopt;
    // Scales a short fraction up to nanoseconds: ".5" gives 5, multiplied by ten eight times to
    // 500000000.
    for (int i = digits; i < 9; ++i)
      nanos *= 10;
  }

  int offsetMinutes = 0;
  if (at < text.size() && (text[at] == 'Z' || text[at] == 'z')) {
    ++at;
  } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    const int sign = text[at] == '-' ? -1 : 1;
    ++at;
    const auto oh = Digits(text, at, 2);
    if (!oh || !Expect(text, at, ':')) return std::nullopt;
    const auto om = Digits(text, at, 2);
    if (!om || *oh > 23 || *om > 59) return std::nullopt;
    offsetMinutes = sign * (*oh * 60 + *om);
  } else {
    return std::nullopt;
  }
  // Trailing text, even a space, refuses the whole input.
  if (at != text.size()) return std::nullopt;

  const year_month_day date{year{*y}, month{static_cast<unsigned>(*mo)},
                            day{static_cast<unsigned>(*d)}};
  // A leap second (60) is accepted as the last second of its minute. Years beyond what the
  // system clock holds (about 1970 +- 292) are refused rather than wrapped.
  if (*y < 1900 || *y > 2200) return std::nullopt;
  if (!date.ok() || *h > 23 || *mi > 59 || *s > 60) return std::nullopt;
  // The offset is subtracted because local time is UTC plus offset: 12:00 at +02:00 is 10:00 UTC.
  // A leap second keeps its fraction, so 23:59:60.5 becomes 23:59:59.5.
  const auto point = sys_days{date} + hours{*h} + minutes{*mi} + seconds{*s > 59 ? 59 : *s} +
                     nanoseconds{nanos} - minutes{offsetMinutes};
  return time_point_cast<system_clock::duration>(point);
}

}  // namespace engine
