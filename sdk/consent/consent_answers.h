// TolvenexConsentDialogData: the privacy answers, stored as one JSON record under
// "TolvenexConsentDialogData" ({"AskState":2,"ShowPersonalized":true,"UnderLaw":true,
// "UserAge":0,"Country":""}, members in this order, the state as its number).
#pragma once

#include <cstdint>
#include <string>

namespace Tolvenex {

/// How far the user got through the consent pages.
enum class AskState : int32_t {
  Unknown = 0,
  PolicyAccepted = 1,
  PersonalizationAnswered = 2,
  AgeAnswered = 3,
};

struct TolvenexConsentDialogData {
  AskState askState = AskState::Unknown;
  bool ShowPersonalized = false;
  bool UnderLaw = false;
  int32_t UserAge = 0;
  /// The country code found; empty when none was (the record's JSON writes no null).
  std::string Country;

  template <class V>
  void Fields(V& v) {
    v("AskState", askState);
    v("ShowPersonalized", ShowPersonalized);
    v("UnderLaw", UnderLaw);
    v("UserAge", UserAge);
    v("Country", Country);
  }
};

}  // namespace Tolvenex
