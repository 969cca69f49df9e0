// SettingsModal: the language buttons (one per language of the translation table, the current
// one not pressable), the music, sound, vibration and notification switches, the support
// contact and the version. One at a time.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/application/system_language.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/template.h"
#include "engine/core/type_registration.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "ui/overlays/modals/animated_modal.h"

namespace UI::Modals {

class SettingsModal : public AnimatedModal<SettingsModal> {
  ENGINE_TYPE(SettingsModal, AnimatedModal<SettingsModal>)

 public:
  /// How long switching vibration on buzzes: the handheld's default buzz.
  static constexpr int64_t defaultVibrationMilliseconds = 400;

  engine::Ref<engine::ui::RectTransform> languageContainer;
  engine::Ref<engine::ui::Text> versionText;
  engine::Ref<engine::ui::Toggle> musicToggle;
  engine::Ref<engine::ui::Toggle> soundsToggle;
  engine::Ref<engine::ui::Toggle> vibrationToggle;
  engine::Ref<engine::ui::Toggle> notificationsToggle;
  engine::Ref<engine::ui::Button> supportButton;
  engine::Ref<engine::ui::Button> resetProgress;
  /// What stands for the vibration switch (the toggle's own object when unset).
  engine::Ref<engine::GameObject> vibrationSwitch;
  /// Platform names (as the application gives them) that show the vibration switch.
  std::vector<std::string> vibrationSupportedPlatforms;
  /// The language button, cloned for languages past the ones laid out in the container.
  engine::Ref<engine::Template> languageTemplate;

  template <class V>
  void Fields(V& v) {
    Modal<SettingsModal>::Fields(v);
    v("languageContainer", languageContainer);
    v("versionText", versionText);
    v("musicToggle", musicToggle);
    v("soundsToggle", soundsToggle);
    v("vibrationToggle", vibrationToggle);
    v("notificationsToggle", notificationsToggle);
    v("supportButton", supportButton);
    v("resetProgress", resetProgress);
    v("vibrationSwitch", vibrationSwitch);
    v("vibrationSupportedPlatforms", vibrationSupportedPlatforms);
    v("languageTemplate", languageTemplate);
  }
  static void Describe(engine::TypeBuilder<SettingsModal>& t) {
    t.Method("Hide", &SettingsModal::Hide);
  }

  /// Opens the window unless one is open; null when none could be made.
  static SettingsModal* Show();
  static SettingsModal* Instance() { return instance.Get(); }

  void Init();
  void UpdateView();
  const std::map<engine::SystemLanguage, engine::Ref<engine::ui::Button>>& LanguageButtons() const {
    return localizationButtonDictionary;
  }

  void OnDestroy() override;

 private:
  void InitLanguages();

  inline static engine::Ref<SettingsModal> instance;
  std::map<engine::SystemLanguage, engine::Ref<engine::ui::Button>> localizationButtonDictionary;
  std::optional<std::vector<engine::Ref<engine::ui::Button>>> languageButtons_;
};

}  // namespace UI::Modals
