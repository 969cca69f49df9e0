// BoostType: the kind of a boost. The numbers are stored in saves and preference keys, so no
// value is ever renumbered.
#pragma once

#include <cstdint>
#include <string_view>

namespace Data::Boosts {

enum class BoostType : int32_t {
  IncomeRate = 0,     ///< A temporary income multiplier.
  PassiveIncome = 1,  ///< Passive income paid at once.
  Roulette = 2,       ///< A weighted spin for another boost.
  MoneyHard = 3,      ///< An amount of hard currency.
  RemoveAds = 4,      ///< A pause of interstitial adverts.
  OfflineIncome = 5,  ///< Extra counted offline time.
  BoostToken = 6,     ///< Tokens for another boost.
};

/// The value's name ("IncomeRate"); "Unknown" for values outside the list.
inline std::string_view BoostTypeName(BoostType type) {
  static constexpr std::string_view kNames[] = {"IncomeRate", "PassiveIncome", "Roulette",
                                                "MoneyHard",  "RemoveAds",     "OfflineIncome",
                                                "BoostToken"};
  const auto index = static_cast<int32_t>(type);
  return index >= 0 && index < 7 ? kNames[index] : std::string_view("Unknown");
}

}  // namespace Data::Boosts
