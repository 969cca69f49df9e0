/*
 * Writes the stored value by its type: nothing, bools and texts directly, numbers through
 * NumberFormat in their own type, so a float is not widened to double first.
 */
#include "foundation/localisation/format_argument.h"

#include "foundation/localisation/number_format.h"

namespace Common {

std::optional<std::string> FormatArgument::Format(std::string_view format,
                                                  const engine::Culture& culture) const {
  // The return type is spelled out because std::visit needs the same one from every alternative.
  return std::visit(
      [&](const auto& value) -> std::optional<std::string> {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return std::string();
        } else if constexpr (std::is_same_v<T, bool>) {
          return std::string(value ? "True" : "False");
        } else if constexpr (std::is_same_v<T, std::string>) {
          return value;
        } else {
          return NumberFormat::Format(value, format, culture);
        }
      },
      value_);
}

}  // namespace Common
