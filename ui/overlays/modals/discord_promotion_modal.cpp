#include "ui/overlays/modals/discord_promotion_modal.h"

ENGINE_REGISTER_TYPE(UI::Modals::DiscordPromotionModal, "UI.Modals.DiscordPromotionModal")

namespace UI::Modals {

DiscordPromotionModal* DiscordPromotionModal::Show() {
  if (instance.Get()) return nullptr;
  DiscordPromotionModal* window = Instantiate();
  if (!window) return nullptr;
  instance = engine::Ref<DiscordPromotionModal>(window);
  window->Init();
  return window;
}

void DiscordPromotionModal::Init() {
  if (engine::ui::Button* button = discordButton.Get())
    button->onClick().AddListener(*this, [this] { Hide(); });
}

void DiscordPromotionModal::Awake() {
  AnimatedModal<DiscordPromotionModal>::Awake();
  PlaceFirst();
}

void DiscordPromotionModal::OnDestroy() {
  AnimatedModal<DiscordPromotionModal>::OnDestroy();
  if (instance.Get() == this) instance = {};
}

}  // namespace UI::Modals
