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
  /// Runs the consent flow (stored answers, else the region decision and the pages); the
  /// action runs once the answers are settled.
  void Init(std::function<void()> onDataCollected, int32_t age);
  /// Asks again from the personalisation page; the new answer asks for a restart.
  void ResetConsent();
  /// The flow's completion: the first continues the start-up, a later one asks for a restart.
  void ParseDialogData(const TolvenexConsentDialogData& data);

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
