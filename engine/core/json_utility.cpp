#include "engine/core/json_utility.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/json_text.h"

namespace engine {
namespace {

using Type = nlohmann::json::value_t;

// Beyond 2^53 a JSON float no longer says which integer it meant.
constexpr double kExactIntegerLimit = 9007199254740992.0;

// Doubles from here on round to infinity as floats: FLT_MAX plus half its ulp.
constexpr double kFloatOverflow = 340282356779733661637539395458142568448.0;

std::optional<double> IntegralFloat(const nlohmann::json& value) {
  if (value.type() != Type::number_float) return std::nullopt;
  const double number = value.get<double>();
  if (!std::isfinite(number) || std::trunc(number) != number) return std::nullopt;
  if (std::fabs(number) > kExactIntegerLimit) return std::nullopt;
  return number;
}

template <class Integer>
bool FailRange(JsonReader& reader, Integer min, Integer max) {
  return reader.Fail("integer out of range (" + std::to_string(min) + ".." + std::to_string(max) +
                     ")");
}

bool ReadDouble(JsonReader& reader, const nlohmann::json& value, double& out) {
  switch (value.type()) {
    case Type::number_float:
      out = value.get<double>();
      return true;
    case Type::number_integer:
      out = static_cast<double>(value.get<int64_t>());
      return true;
    case Type::number_unsigned:
      out = static_cast<double>(value.get<uint64_t>());
      return true;
    case Type::string:
      if (const auto nonFinite =
              JsonText::NonFiniteFromString(value.get_ref<const std::string&>())) {
        out = *nonFinite;
        return true;
      }
      return reader.Fail("expected number");
    default:
      return reader.Fail("expected number");
  }
}

// Whether the shortest form of `candidate` is the text that parsed as `number`.
bool WrittenAs(float candidate, double number) {
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, candidate);
  double parsed = 0;
  std::from_chars(buffer, written.ptr, parsed);
  return parsed == number;
}

// Rounds to float. The text was rounded to double first; when that landed exactly halfway
// between two floats, ties-to-even may pick the wrong one (7.038531e-26 is such a float), so
// the neighbour wins if its own shortest form is what was read. Values just past FLT_MAX (as
// "3.4028235e+38" parses) round down to it; the caller rejects the rest.
float ToFloat(double number) {
  if (number > std::numeric_limits<float>::max()) return std::numeric_limits<float>::max();
  if (number < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::max();
  const float rounded = static_cast<float>(number);
  if (static_cast<double>(rounded) == number) return rounded;
  const float neighbour = std::nextafter(rounded, number > rounded ? HUGE_VALF : -HUGE_VALF);
  const double halfway = (static_cast<double>(rounded) + static_cast<double>(neighbour)) / 2;
  if (number == halfway && WrittenAs(neighbour, number)) return neighbour;
  return rounded;
}

}  // namespace

namespace json_detail {

bool ReadSigned(JsonReader& reader, const nlohmann::json& value, int64_t min, int64_t max,
                int64_t& out) {
  int64_t number = 0;
  if (value.type() == Type::number_integer) {
    number = value.get<int64_t>();
  } else if (value.type() == Type::number_unsigned) {
    const uint64_t unsignedNumber = value.get<uint64_t>();
    if (unsignedNumber > static_cast<uint64_t>(max)) return FailRange(reader, min, max);
    number = static_cast<int64_t>(unsignedNumber);
  } else if (const auto integral = IntegralFloat(value)) {
    number = static_cast<int64_t>(*integral);
  } else {
    return reader.Fail("expected integer");
  }
  if (number < min || number > max) return FailRange(reader, min, max);
  out = number;
  return true;
}

bool ReadUnsigned(JsonReader& reader, const nlohmann::json& value, uint64_t max, uint64_t& out) {
  uint64_t number = 0;
  if (value.type() == Type::number_unsigned) {
    number = value.get<uint64_t>();
  } else if (value.type() == Type::number_integer) {
    return FailRange<uint64_t>(reader, 0, max);  // nlohmann lexes only negatives as signed
  } else if (const auto integral = IntegralFloat(value)) {
    if (*integral < 0) return FailRange<uint64_t>(reader, 0, max);
    number = static_cast<uint64_t>(*integral);
  } else {
    return reader.Fail("expected integer");
  }
  if (number > max) return FailRange<uint64_t>(reader, 0, max);
  out = number;
  return true;
}

}  // namespace json_detail

bool JsonFieldCodec<bool>::Read(JsonReader& reader, const nlohmann::json& value, bool& field) {
  if (!value.is_boolean()) return reader.Fail("expected boolean");
  if (reader.Applying()) field = value.get<bool>();
  return true;
}

bool JsonFieldCodec<double>::Read(JsonReader& reader, const nlohmann::json& value, double& field) {
  double number = 0;
  if (!ReadDouble(reader, value, number)) return false;
  if (reader.Applying()) field = number;
  return true;
}

bool JsonFieldCodec<float>::Read(JsonReader& reader, const nlohmann::json& value, float& field) {
  double number = 0;
  if (!ReadDouble(reader, value, number)) return false;
  if (std::isfinite(number) && std::fabs(number) >= kFloatOverflow) {
    return reader.Fail("number out of range for float");
  }
  if (reader.Applying())
    field = std::isfinite(number) ? ToFloat(number) : static_cast<float>(number);
  return true;
}

bool JsonFieldCodec<std::string>::Read(JsonReader& reader, const nlohmann::json& value,
                                       std::string& field) {
  if (!value.is_string()) return reader.Fail("expected string");
  if (reader.Applying()) field = value.get_ref<const std::string&>();
  return true;
}

}  // namespace engine
