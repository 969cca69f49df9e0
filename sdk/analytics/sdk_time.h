// The analytics adapters' moments: whole seconds since 2010-01-01 00:00 UTC on the engine's
// wall clock, stored as text in the preferences.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tolvenex::SdkTime {

/// Now, in whole seconds since 2010-01-01 UTC.
int64_t Now();
std::string NowText();
/// A stored moment; absent unless the text is a whole number.
std::optional<int64_t> Parse(std::string_view text);

}  // namespace Tolvenex::SdkTime
