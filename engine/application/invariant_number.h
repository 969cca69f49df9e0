// Invariant numbers: doubles written and read the same way on every system, whatever the C
// locale or the player's culture says (point as decimal separator, no grouping). Files, remote
// tables and command lines use these; texts shown to the player use the current Culture.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The shortest text that reads back to the same double ("R"): fixed notation for decimal
/// exponents from -4 to 14 (0.0001, 123456789012345), else scientific with a signed exponent of
/// at least two digits ("1E+15", "1E-05"); "-0" keeps its sign; "Infinity", "-Infinity", "NaN".
std::string FormatInvariant(double value);

/// Reads a double written with a point: surrounding ASCII white space, an optional sign, digits
/// with an optional fraction (".5" and "5." too) and an optional exponent; "Infinity" and "NaN"
/// (any case, with a sign). Magnitudes beyond double give an infinity, tiny ones zero, as the
/// round-to-nearest rules say. Anything else, group separators included, gives nullopt.
std::optional<double> ParseDoubleInvariant(std::string_view text);

/// `text` without the ASCII white space (space, tab, line breaks, form feed) at either end.
std::string_view TrimAsciiWhiteSpace(std::string_view text);

}  // namespace engine
