#include "sdk/consent/tolvenex_consent_dialog.h"

#include <algorithm>

#include "engine/application/application.h"
#include "engine/core/engine.h"
#include "engine/core/json_utility.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template.h"
#include "engine/io/prefs.h"
#include "engine/io/storage.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/ui/button.h"
#include "engine/web/web_request.h"
#include "engine/web/web_service.h"
#include "foundation/localisation/unicode_text.h"
#include "sdk/consent/consent_run_state.h"
#include "sdk/consent/delay_show.h"
#include "sdk/tolvenex_ads.h"
#include "sdk/tools/per_engine.h"
#include "sdk/tools/settings_sdk.h"
#include "sdk/tools/tolvenex_settings.h"

namespace Tolvenex {

namespace {

ConsentRunState& Run() {
  return PerEngine<ConsentRunState>();
}

using Common::UnicodeText;

}  // namespace

const std::vector<std::string>& TolvenexConsentDialog::LawCountries() {
  // "GR" and "GB" beside the maker's "EL" and "UK": a SIM reports ISO codes, and a Greek or
  // British player must be asked like every other one under the law.
  static const std::vector<std::string> kCountries = {
      "BE", "BG", "CZ", "DK", "DE", "EE", "IE", "EL", "ES", "FR", "HR", "IT", "CY", "LV", "LT",
      "LU", "HU", "MT", "NL", "AT", "PL", "PT", "RO", "SI", "SK", "FI", "SE", "UK", "GR", "GB"};
  return kCountries;
}

std::string TolvenexConsentDialog::PersonalizationVariantName() {
  return Run().PersonalizationVariantName;
}
bool TolvenexConsentDialog::IsFirstTimeReceived() {
  return Run().IsFirstTimeReceived;
}
bool TolvenexConsentDialog::ConsentDialogShown() {
  return Run().ConsentDialogShown;
}
std::string TolvenexConsentDialog::CountrySource() {
  return Run().CountrySource;
}

TolvenexConsentDialog* TolvenexConsentDialog::Instance() {
  ConsentRunState& run = Run();
  if (!run.instance) {
    engine::Engine* running = engine::Engine::Current();
    if (!running) return nullptr;
    TolvenexConsentDialog* found = running->scenes().FindObjectOfType<TolvenexConsentDialog>();
    if (!found) {
      if (auto* source = running->resources().Load<engine::Template>(kTemplatePath))
        found = engine::Instantiate<TolvenexConsentDialog>(*source);
    }
    if (!found) {
      engine::Log::Error(std::string("No consent dialog: the template ") + kTemplatePath +
                         " is missing");
      return nullptr;
    }
    run.instance = engine::Ref<TolvenexConsentDialog>(found);
  }
  Init();
  return run.instance.Get();
}

void TolvenexConsentDialog::Init() {
  TolvenexConsentDialog* dialog = Run().instance.Get();
  if (!dialog) return;
  auto& variants = dialog->personalizationDialogs;
  if (!variants.empty()) {
    const int32_t pick = engine::Random::Range(0, static_cast<int32_t>(variants.size()));
    dialog->personalizationDialog_ = variants[static_cast<size_t>(pick)];
    if (engine::GameObject* chosen = dialog->personalizationDialog_.Get())
      Run().PersonalizationVariantName = chosen->name();
  }
  dialog->HideAll();
}

void TolvenexConsentDialog::HideAll() {
  if (auto* page = privacyDialog.Get()) page->SetActive(false);
  for (auto& variant : personalizationDialogs)
    if (auto* page = variant.Get()) page->SetActive(false);
}

void TolvenexConsentDialog::Awake() {
  auto wire = [this](engine::GameObject* page, const char* name,
                     void (TolvenexConsentDialog::*handler)()) {
    if (!page) return;
    for (engine::ui::Button* button : page->GetComponentsInChildren<engine::ui::Button>(true))
      if (button->gameObject().name() == name)
        button->onClick().AddListener(*this, [this, handler] { (this->*handler)(); });
  };
  wire(privacyDialog.Get(), "AcceptButton", &TolvenexConsentDialog::OnPolicyAccepted);
  wire(privacyDialog.Get(), "PolicyButton", &TolvenexConsentDialog::OpenPolicy);
  for (auto& variant : personalizationDialogs) {
    wire(variant.Get(), "AllowButton", &TolvenexConsentDialog::OnPersonalDataAllowed);
    wire(variant.Get(), "DenyButton", &TolvenexConsentDialog::OnPersonalDataDenied);
    wire(variant.Get(), "PolicyButton", &TolvenexConsentDialog::OpenPolicy);
  }
}

void TolvenexConsentDialog::OnDestroy() {
  ConsentRunState& run = Run();
  if (run.instance.Get() == this) run.instance = {};
}

void TolvenexConsentDialog::Show(std::function<void(const TolvenexConsentDialogData&)> onComplete,
                                 bool forceAsk, bool askAge, int32_t forceAge,
                                 bool showPolicyState) {
  Run().ConsentDialogShown = false;
  onComplete_ = std::move(onComplete);
  askAge_ = askAge;
  answers_ = GetAnsweredData();
  if (forceAsk) answers_.askState = showPolicyState ? AskState::Unknown : AskState::PolicyAccepted;
  if (forceAge > 0) answers_.UserAge = forceAge;
  if (answers_.askState != AskState::Unknown)
    ShowDialog();
  else
    StartCoroutine(ProcessIfUnderLaw());
}

TolvenexConsentDialog::TolvenexConsentDialogData TolvenexConsentDialog::GetAnsweredData() {
  ConsentRunState& run = Run();
  run.IsFirstTimeReceived = false;
  engine::Prefs& prefs = engine::Storage::Prefs();
  if (prefs.HasKey(PREFS_KEY)) {
    const std::string stored = prefs.GetString(PREFS_KEY);
    // An empty text, or one that is not a record, counts as no answer at all.
    if (auto record = engine::JsonUtility::FromJson<TolvenexConsentDialogData>(stored);
        record && !stored.empty()) {
      engine::Log::Info("Use GDPR from player prefs: " + stored);
      return *record;
    }
  }
  int32_t n = 0;
  const engine::JavaCallResult asked =
      TolvenexAds::Call("isAllowedPersonalization", {TolvenexAds::Activity()});
  if (!asked.threw) n = asked.AsInt();
  if (n >= 1)
    engine::Log::Info("Use GDPR from native save: " + std::to_string(n));
  else
    run.IsFirstTimeReceived = true;
  TolvenexConsentDialogData record;
  if (n >= 1) {
    record.askState = AskState::PersonalizationAnswered;
    record.UnderLaw = true;
    record.ShowPersonalized = n == 1;
  }
  Store(record);
  return record;
}

void TolvenexConsentDialog::Store(const TolvenexConsentDialogData& answers) {
  engine::Prefs& prefs = engine::Storage::Prefs();
  prefs.SetString(PREFS_KEY, engine::JsonUtility::ToJson(answers));
  prefs.Save();
}

std::optional<std::string> TolvenexConsentDialog::GetCountryFromDeviceSim() {
  const engine::JavaCallResult asked =
      TolvenexAds::Call("getCountry", {TolvenexAds::Activity(), engine::JavaValue()});
  const std::string* country = asked.threw ? nullptr : asked.AsString();
  if (!country || country->empty() || UnicodeText::Length(UnicodeText::Trim(*country)) < 2)
    return std::nullopt;
  return *country;
}

engine::Routine TolvenexConsentDialog::ProcessIfUnderLaw() {
  answers_.UnderLaw = true;
  if (const std::optional<std::string> sim = GetCountryFromDeviceSim()) {
    const std::string code = UnicodeText::ToUpper(UnicodeText::Trim(*sim));
    const auto& law = LawCountries();
    SetIsUserUnderLaw(std::find(law.begin(), law.end(), code) != law.end(), *sim);
    Run().CountrySource = "sim";
    ShowDialog();
    co_return;
  }
  auto request = engine::WebRequest::Get(TolvenexSettings::Instance().apiHost + "/iseu.php");
  request->SetTimeout(5);
  co_await engine::SendWebRequest{request};
  // An error status is a failed check too: its body is an error page, not an answer.
  const bool answered = request->Result() == engine::WebResult::Success &&
                        request->ResponseCode() >= 200 && request->ResponseCode() < 300 &&
                        !request->Text().empty();
  if (!answered) {
    Run().CountrySource = "locale";
    answers_.ShowPersonalized = false;
    SetIsUserUnderLaw(true, {});
    CloseDialog(false);
    co_return;
  }
  Run().CountrySource = "ip";
  const std::string_view body = UnicodeText::Trim(request->Text());
  const size_t comma = body.find(',');
  const std::string_view first = UnicodeText::Trim(body.substr(0, comma));
  std::string country;
  if (comma != std::string_view::npos) {
    const std::string_view second = body.substr(comma + 1);
    const size_t nextComma = second.find(',');
    const std::string_view part = second.substr(0, nextComma);
    if (UnicodeText::Length(part) >= 2) country = UnicodeText::ToUpper(UnicodeText::Trim(part));
  }
  SetIsUserUnderLaw(first == "1", country);
  ShowDialog();
}

void TolvenexConsentDialog::SetIsUserUnderLaw(bool isUnderLaw, std::string country) {
  answers_.Country = std::move(country);
  answers_.UnderLaw = isUnderLaw;
  if (!isUnderLaw) {
    answers_.ShowPersonalized = true;
    answers_.askState = AskState::PersonalizationAnswered;
  }
}

void TolvenexConsentDialog::ShowDialog() {
  Init();
  switch (answers_.askState) {
    case AskState::Unknown:
      if (auto* page = privacyDialog.Get()) page->SetActive(true);
      break;
    case AskState::PolicyAccepted:
      OnPolicyAccepted();
      break;
    case AskState::PersonalizationAnswered:
      OnPersonalizationAsked();
      break;
    default:
      CloseDialog(true);
      break;
  }
}

void TolvenexConsentDialog::OnPolicyAccepted() {
  Run().ConsentDialogShown = true;
  answers_.askState = AskState::PolicyAccepted;
  if (auto* page = privacyDialog.Get()) page->SetActive(false);
  engine::GameObject* variant = personalizationDialog_.Get();
  if (variant) variant->SetActive(true);
  canBeDenied_ = true;
  if (DelayShow* delay = variant ? variant->GetComponent<DelayShow>() : nullptr) {
    canBeDenied_ = false;
    Invoke(&TolvenexConsentDialog::EnableDeny, delay->Delay);
  }
}

void TolvenexConsentDialog::EnableDeny() {
  canBeDenied_ = true;
}

void TolvenexConsentDialog::OnPersonalDataAllowed() {
  answers_.ShowPersonalized = true;
  OnPersonalizationAsked();
}

void TolvenexConsentDialog::OnPersonalDataDenied() {
  if (!canBeDenied_) return;
  answers_.ShowPersonalized = false;
  OnPersonalizationAsked();
}

void TolvenexConsentDialog::OnPersonalizationAsked() {
  if (auto* variant = personalizationDialog_.Get()) variant->SetActive(false);
  answers_.askState = AskState::PersonalizationAnswered;
  CloseDialog(true);
}

void TolvenexConsentDialog::OpenPolicy() {
  engine::Application::Instance().OpenURL(SettingsSDK::GetPolicyUrl());
}

void TolvenexConsentDialog::CloseDialog(bool saveData) {
  if (saveData) Store(answers_);
  gameObject().SetActive(false);
  ConsentRunState& run = Run();
  if (run.instance.Get() == this) run.instance = {};
  auto onComplete = std::move(onComplete_);
  onComplete_ = nullptr;
  const TolvenexConsentDialogData answers = answers_;
  engine::Object::Destroy(&gameObject());
  if (onComplete) onComplete(answers);
}

}  // namespace Tolvenex

ENGINE_REGISTER_TYPE(Tolvenex::TolvenexConsentDialog, "Tolvenex.TolvenexConsentDialog")
