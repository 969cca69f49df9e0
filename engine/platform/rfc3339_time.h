// Rfc3339Time: the date-and-time text servers send ("2026-01-31T12:00:00Z", with optional
// fractional seconds and a numeric offset instead of Z). Parsing is strict: anything else, or an
// impossible date or time, gives none.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace engine {

std::optional<std::chrono::system_clock::time_point> ParseRfc3339(std::string_view text);

}  // namespace engine
