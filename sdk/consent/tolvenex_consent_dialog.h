// TolvenexConsentDialog: the privacy consent flow on the dialog's root object (template
// "GDPR/ConsentDialog"): it reuses stored answers, else asks the maker's library, the SIM
// country, then the region check, and shows the privacy page and a personalisation variant to a
// user under the law. The answers are stored under "TolvenexConsentDialogData"; a region check
// that fails (no reply, an empty body or an error status) counts as under the law without
// personalised adverts and stores nothing, so the next start decides again.
//
// Buttons are found by name on the pages: "AcceptButton" and "PolicyButton" on the privacy page,
// "AllowButton" and "DenyButton" on each personalisation variant.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "sdk/consent/consent_answers.h"

namespace Tolvenex {

class TolvenexConsentDialog : public engine::Behaviour {
  ENGINE_TYPE(TolvenexConsentDialog, engine::Behaviour)
 public:
  using AskState = Tolvenex::AskState;
  using TolvenexConsentDialogData = Tolvenex::TolvenexConsentDialogData;

  static constexpr const char* PREFS_KEY = "TolvenexConsentDialogData";
  static constexpr const char* kTemplatePath = "GDPR/ConsentDialog";
  /// The law's countries, as the maker lists them and as a SIM reports Greece and Britain.
  static const std::vector<std::string>& LawCountries();

  engine::Ref<engine::GameObject> privacyDialog;
  std::vector<engine::Ref<engine::GameObject>> personalizationDialogs;

  template <class V>
  void Fields(V& v) {
    v("privacyDialog", privacyDialog);
    v("personalizationDialogs", personalizationDialogs);
  }

  /// The dialog in the loaded scenes, else a new one from the template; Init runs each time.
  /// Null when neither exists (logged).
  static TolvenexConsentDialog* Instance();
  /// Picks a new random variant and hides every page.
  static void Init();

  void Show(std::function<void(const TolvenexConsentDialogData&)> onComplete, bool forceAsk,
            bool askAge, int32_t forceAge, bool showPolicyState);

  void OnPolicyAccepted();
  void OnPersonalDataAllowed();
  void OnPersonalDataDenied();
  void OpenPolicy();

  // Per engine run, for the maker's library's report (TolvenexAds::Init).
  static std::string PersonalizationVariantName();
  static bool IsFirstTimeReceived();
  static bool ConsentDialogShown();
  static std::string CountrySource();

  bool canBeDenied() const { return canBeDenied_; }
  const TolvenexConsentDialogData& answers() const { return answers_; }
  engine::GameObject* personalizationDialog() const { return personalizationDialog_.Get(); }

  void Awake() override;
  void OnDestroy() override;

  /// The answers stored, or from the maker's library, or a fresh record (stored at once).
  TolvenexConsentDialogData GetAnsweredData();
  static void Store(const TolvenexConsentDialogData& answers);

 private:
  engine::Routine ProcessIfUnderLaw();
  void SetIsUserUnderLaw(bool isUnderLaw, std::string country);
  void ShowDialog();
  void OnPersonalizationAsked();
  void CloseDialog(bool saveData);
  void EnableDeny();
  void HideAll();
  /// The SIM's country as received; absent when there is none usable.
  static std::optional<std::string> GetCountryFromDeviceSim();

  engine::Ref<engine::GameObject> personalizationDialog_;
  TolvenexConsentDialogData answers_;
  std::function<void(const TolvenexConsentDialogData&)> onComplete_;
  bool askAge_ = false;
  bool canBeDenied_ = true;
};

}  // namespace Tolvenex
