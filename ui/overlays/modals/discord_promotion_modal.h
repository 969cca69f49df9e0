// DiscordPromotionModal: the invitation to the game's Discord channel. One at a time, drawn
// beneath every window already open. Its button hides it; the template gives what the button
// opens.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/ui/button.h"
#include "ui/overlays/modals/animated_modal.h"

namespace UI::Modals {

class DiscordPromotionModal : public AnimatedModal<DiscordPromotionModal> {
  ENGINE_TYPE(DiscordPromotionModal, AnimatedModal<DiscordPromotionModal>)

 public:
  engine::Ref<engine::ui::Button> discordButton;

  template <class V>
  void Fields(V& v) {
    Modal<DiscordPromotionModal>::Fields(v);
    v("discordButton", discordButton);
  }
  static void Describe(engine::TypeBuilder<DiscordPromotionModal>& t) {
    t.Method("Hide", &DiscordPromotionModal::Hide);
  }

  /// Opens the window unless one exists; null when none was made.
  static DiscordPromotionModal* Show();
  static DiscordPromotionModal* Instance() { return instance.Get(); }

  void Init();
  void Awake() override;
  void OnDestroy() override;

 private:
  inline static engine::Ref<DiscordPromotionModal> instance;
};

}  // namespace UI::Modals
