/*
 * Reads the system's steady, wall and time zone clocks, and turns any clock's Unix seconds into a
 * time point.
 */
#include "engine/time/clock.h"

#include <ctime>

namespace engine {

std::chrono::system_clock::time_point Clock::UtcNow() const {
  // The cast drops fractions of a microsecond: 1.2345678 s becomes 1234567 microseconds.
  const auto micros = static_cast<int64_t>(UnixSeconds() * 1e6);
  return std::chrono::system_clock::time_point(std::chrono::microseconds(micros));
}

double RealClock::MonotonicSeconds() const {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double RealClock::UnixSeconds() const {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

int32_t RealClock::LocalOffsetSeconds() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The offset is the one in force now, daylight saving included, so it can change while the game
  // runs.
  return static_cast<int32_t>(local.tm_gmtoff);
}

}  // namespace engine
