// CompositeFormat: fills the placeholders of a text such as "{0} x{1:F0}" or "{0,-6:N2}" with
// arguments: {index[,alignment][:format]}, with "{{" and "}}" for literal braces. A placeholder
// past the last argument or an unbalanced brace makes the whole format fail, so that the caller
// can show the text unformatted and log why.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/application/culture.h"
#include "foundation/localisation/format_argument.h"

namespace Common {

class CompositeFormat {
 public:
  /// The filled text; null on failure, with the reason in `error` when given.
  static std::optional<std::string> Format(std::string_view format,
                                           std::span<const FormatArgument> arguments,
                                           const engine::Culture& culture,
                                           std::string* error = nullptr);
  /// With the current culture.
  static std::optional<std::string> Format(std::string_view format,
                                           std::span<const FormatArgument> arguments,
                                           std::string* error = nullptr);
};

}  // namespace Common
