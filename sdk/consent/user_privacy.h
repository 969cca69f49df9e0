// UserPrivacy: the privacy answers for the rest of the SDK (whether personalised adverts are
// allowed, the country found). TolvenexLocator::UserPrivacyData() holds the one of the running
// engine; the consent flow fills it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "sdk/consent/consent_answers.h"

namespace Tolvenex {

class UserPrivacy {
 public:
  /// Answers present and personalised adverts allowed.
  bool canShowPersonalizedAds() const { return answers && answers->ShowPersonalized; }
  /// The SDK asks no age: never a child.
  bool isKid() const { return false; }
  /// 0 without answers.
  int32_t userAge() const { return answers ? answers->UserAge : 0; }
  /// Absent without answers.
  std::optional<std::string> country() const {
    if (!answers) return std::nullopt;
    return answers->Country;
  }

  std::optional<TolvenexConsentDialogData> answers;
  std::function<void()> onDataCollected;
};

}  // namespace Tolvenex
