/*
 * Keeps the shown state and reads the icon and clips through the preset, giving null or an empty
 * list when there is none. Init, SetVisible and outside callers all end in the virtual
 * ApplyVisibility, where a kind adds its own look.
 */
#include "gameplay/decorations/decoration.h"

#include "gameplay/world/building.h"

namespace Gameplay::Decorations {

engine::Sprite* Decoration::Icon() const {
  const Data::Decoration* info = preset.Get();
  return info ? info->Icon() : nullptr;
}

const std::vector<std::string>& Decoration::ActivationClips() const {
  static const std::vector<std::string> none;
  const Data::Decoration* info = preset.Get();
  return info ? info->ActivationClips() : none;
}

Gameplay::Building* Decoration::GetBuilding() const {
  return building_.Get();
}

void Decoration::Init(Gameplay::Building* building) {
  isVisible_ = false;
  building_ = engine::Ref<Gameplay::Building>(building);
  // Called directly, since SetVisible would return early on the unchanged false and leave the
  // decoration showing.
  ApplyVisibility(false, false);
}

void Decoration::SetVisible(bool visible, bool animated) {
  if (visible == isVisible_) return;
  isVisible_ = visible;
  ApplyVisibility(visible, animated);
}

void Decoration::ApplyVisibility(bool visible, bool animated) {
  // Stored here too because Decorations calls this without going through SetVisible.
  isVisible_ = visible;
  if (visible && animated && PlaySound)
    PlaySound(ActivationClips(), userInterfaceSoundGroup, false);
}

}  // namespace Gameplay::Decorations

ENGINE_REGISTER_TYPE(Gameplay::Decorations::Decoration, "Gameplay.Decorations.Decoration")
