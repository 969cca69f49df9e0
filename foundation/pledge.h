// Pledge: how something is obtained or paid for. The numbers are stored and shared with
// content, so no value is ever renumbered.
#pragma once

#include <cstdint>
#include <string_view>

namespace Common {

enum class Pledge : int32_t {
  None = 0,
  Free = 1,   ///< No cost.
  Ads = 2,    ///< A rewarded advert.
  Soft = 3,   ///< The soft currency.
  Hard = 4,   ///< The hard currency.
  Real = 5,   ///< A store purchase.
  Token = 6,  ///< A boost token.
  Star = 7,   ///< Stars, counted by owned decorations.
};

/// The value's name ("Soft"); "Unknown" for values outside the list.
inline std::string_view PledgeName(Pledge pledge) {
  static constexpr std::string_view kNames[] = {"None", "Free", "Ads",   "Soft",
                                                "Hard", "Real", "Token", "Star"};
  const auto index = static_cast<int32_t>(pledge);
  return index >= 0 && index < 8 ? kNames[index] : std::string_view("Unknown");
}

}  // namespace Common
