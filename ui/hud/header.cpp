#include "ui/hud/header.h"

ENGINE_REGISTER_TYPE(UI::Header, "UI.Header")

namespace UI {

engine::ui::RectTransform* Header::GetPlace(Common::Pledge pledge) {
  switch (pledge) {
    case Common::Pledge::Star:
      return placeStar.Get();
    case Common::Pledge::Hard:
      return placeHard.Get();
    case Common::Pledge::Soft:
      return placeSoft.Get();
    default:
      return gameObject().GetComponent<engine::ui::RectTransform>();
  }
}

void Header::ShakeSoftFlow() {
  if (engine::Animation* shaker = shakerSoft.Get()) shaker->Play();
  if (engine::Animation* shaker = shakerSoftFlow.Get()) shaker->Play();
}

void Header::ShowSettings() {
  if (ShowSettingsModal) ShowSettingsModal();
}

void Header::OnClickSoft() {
  if (!AnyModalOpen() && SelectShopTab) SelectShopTab();
}

void Header::OnClickHard() {
  if (!AnyModalOpen() && SelectShopTab) SelectShopTab();
}

void Header::OnClickStar() {
  if (!AnyModalOpen() && ShowDecorModal) ShowDecorModal();
}

}  // namespace UI
