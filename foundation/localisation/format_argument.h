// FormatArgument: one value handed to a composite format: nothing (written as empty text), a
// bool, an integer, a float, a double or a text. Numbers keep their type so that each is written
// with its own shortest digits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/application/culture.h"

namespace Common {

class FormatArgument {
 public:
  using Value = std::variant<std::monostate, bool, int64_t, float, double, std::string>;

  FormatArgument() = default;
  FormatArgument(bool value) : value_(value) {}
  FormatArgument(int32_t value) : value_(int64_t{value}) {}
  FormatArgument(int64_t value) : value_(value) {}
  FormatArgument(float value) : value_(value) {}
  FormatArgument(double value) : value_(value) {}
  FormatArgument(const char* value) : value_(std::string(value ? value : "")) {}
  FormatArgument(std::string_view value) : value_(std::string(value)) {}
  FormatArgument(std::string value) : value_(std::move(value)) {}

  bool IsEmpty() const { return std::holds_alternative<std::monostate>(value_); }
  const Value& value() const { return value_; }

  /// The value written with `format` (ignored for texts and bools); null when the format does
  /// not apply to a number.
  std::optional<std::string> Format(std::string_view format, const engine::Culture& culture) const;

  bool operator==(const FormatArgument&) const = default;

 private:
  Value value_;
};

}  // namespace Common
