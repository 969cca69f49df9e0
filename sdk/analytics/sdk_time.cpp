#include "sdk/analytics/sdk_time.h"

#include <charconv>
#include <cmath>

#include "engine/core/engine.h"

namespace Tolvenex::SdkTime {

namespace {
constexpr double kEpoch2010 = 1262304000.0;  // 2010-01-01 00:00 UTC in Unix seconds
}

int64_t Now() {
  engine::Engine* running = engine::Engine::Current();
  const double unix = running ? running->clock().UnixSeconds() : kEpoch2010;
  return static_cast<int64_t>(std::floor(unix - kEpoch2010));
}

std::string NowText() {
  return std::to_string(Now());
}

std::optional<int64_t> Parse(std::string_view text) {
  int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace Tolvenex::SdkTime
