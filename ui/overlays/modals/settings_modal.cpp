#include "ui/overlays/modals/settings_modal.h"

#include <algorithm>

#include "engine/application/application.h"
#include "foundation/extensions/extensions_component.h"
#include "foundation/localisation/localizator.h"
#include "foundation/localisation/localize_text.h"
#include "services/audio/audio_controller.h"
#include "services/haptics/vibrator.h"
#include "services/notifications/notifications_controller.h"
#include "ui/overlays/modals/feedback_modal.h"
#include "ui/overlays/modals/message_modal.h"

ENGINE_REGISTER_TYPE(UI::Modals::SettingsModal, "UI.Modals.SettingsModal")

namespace UI::Modals {

using Tolvenex::Localizator;
using Utils::Vibrators::Vibrator;

SettingsModal* SettingsModal::Show() {
  if (SettingsModal* open = instance.Get()) return open;
  SettingsModal* window = Instantiate();
  if (!window) return nullptr;
  instance = engine::Ref<SettingsModal>(window);
  window->Init();
  window->UpdateView();
  return window;
}

void SettingsModal::Init() {
  InitLanguages();
  if (engine::ui::Button* button = supportButton.Get())
    button->onClick().AddListener(
        *this, [] { FeedbackModal::Show(FeedbackModal::ReportType::Support, nullptr); });
  if (engine::ui::Button* button = resetProgress.Get())
    button->onClick().AddListener(*this, [] { MessageModal::ShowNotAvailable(); });

  engine::GameObject* vibrationObject = vibrationSwitch.Get();
  if (!vibrationObject && vibrationToggle) vibrationObject = &vibrationToggle->gameObject();
  if (vibrationObject) {
    const std::string& platform = engine::Application::Instance().PlatformName();
    vibrationObject->SetActive(std::find(vibrationSupportedPlatforms.begin(),
                                         vibrationSupportedPlatforms.end(),
                                         platform) != vibrationSupportedPlatforms.end());
  }
  if (engine::ui::Toggle* toggle = vibrationToggle.Get())
    toggle->onValueChanged().AddListener(*this, [](bool on) {
      Vibrator::SetIsEnabled(on);
      if (on) Vibrator::Vibrate(defaultVibrationMilliseconds, 1.0f);
    });
  if (engine::ui::Toggle* toggle = notificationsToggle.Get())
    toggle->onValueChanged().AddListener(
        *this, [](bool on) { Utils::NotificationsController::SetIsEnabled(on); });
  if (engine::ui::Toggle* toggle = soundsToggle.Get())
    toggle->onValueChanged().AddListener(
        *this, [](bool on) { Audio::AudioController::SetSoundEnabled(on); });
  if (engine::ui::Toggle* toggle = musicToggle.Get())
    toggle->onValueChanged().AddListener(
        *this, [](bool on) { Audio::AudioController::SetMusicEnabled(on); });
  // After the listeners: a switch whose template state differs from the setting reports once.
  UpdateView();
}

void SettingsModal::InitLanguages() {
  engine::ui::RectTransform* container = languageContainer.Get();
  engine::Template* source = languageTemplate.Get();
  if (!container || !source) return;
  const std::vector<engine::SystemLanguage>& languages = Localizator::Languages();
  for (size_t i = 0; i < languages.size(); ++i) {
    const engine::SystemLanguage language = languages[i];
    engine::ui::Button* button =
        Tolvenex::Helpers::Extensions::ExtensionsComponent::GetChildOrClone<engine::ui::Button>(
            *container, static_cast<int32_t>(i), languageButtons_, *source);
    if (!button) break;
    button->gameObject().SetName("Language " + std::string(engine::SystemLanguageName(language)));
    button->onClick().RemoveAllListeners();
    button->onClick().AddListener(*this, [this, language] {
      Localizator::SetLanguage(language);
      UpdateView();
    });
    localizationButtonDictionary[language] = engine::Ref<engine::ui::Button>(button);
    if (engine::ui::Text* label = button->gameObject().GetComponentInChildren<engine::ui::Text>())
      label->SetText(
          Tolvenex::LocalizeText::FirstLetterToUpper(Localizator::s("LanguageName", language)));
  }
}

void SettingsModal::UpdateView() {
  if (engine::ui::Text* text = versionText.Get())
    text->SetText("v " + engine::Application::Instance().Version());
  const engine::SystemLanguage current = Localizator::Language();
  for (const auto& [language, button] : localizationButtonDictionary)
    if (engine::ui::Button* shown = button.Get()) shown->SetInteractable(language != current);
  if (engine::ui::Toggle* toggle = vibrationToggle.Get()) toggle->SetIsOn(Vibrator::IsEnabled());
  if (engine::ui::Toggle* toggle = notificationsToggle.Get())
    toggle->SetIsOn(Utils::NotificationsController::IsEnabled());
  if (engine::ui::Toggle* toggle = soundsToggle.Get())
    toggle->SetIsOn(Audio::AudioController::SoundEnabled());
  if (engine::ui::Toggle* toggle = musicToggle.Get())
    toggle->SetIsOn(Audio::AudioController::MusicEnabled());
}

void SettingsModal::OnDestroy() {
  AnimatedModal<SettingsModal>::OnDestroy();
  if (instance.Get() == this) instance = {};
}

}  // namespace UI::Modals
