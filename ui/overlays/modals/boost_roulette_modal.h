// BoostRouletteModal: the roulette's window. Once a way is chosen (or when it opens with one
// chosen) the wheel swings back, spins `spinLoopsCount` turns with an ease-out onto the rolled
// prize, the prize shakes for a second, and the window closes while the prize's own window opens
// with the same way already chosen. While the wheel turns a close request only disables the
// window; it closes by itself at the end.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "data/content/boosts/roulette.h"
#include "engine/animation/animation.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/core/type_registration.h"
#include "engine/math/color.h"
#include "ui/overlays/modals/boost_modal_base.h"
#include "ui/overlays/modals/roulette_prize.h"

namespace UI::Modals {

class BoostRouletteModal : public BoostModalBase<BoostRouletteModal, Data::Boosts::Roulette> {
  ENGINE_TYPE(BoostRouletteModal, Modal<BoostRouletteModal>)

 public:
  engine::Ref<engine::Transform> prizesPlace;
  /// What a prize view past the template's own is made from.
  engine::Ref<engine::Template> prizeTemplate;
  engine::Ref<engine::Transform> wheel;
  float wheelCenterAngle = 0.0f;
  int32_t spinLoopsCount = 10;
  float spinBackAngle = 15.0f;
  float spinBackDuration = 0.5f;
  float spinDuration = 3.0f;
  bool blockHide = false;
  std::vector<engine::Ref<engine::Animation>> lightAnimations;
  /// The slices' colours in turn around the wheel.
  std::vector<engine::Color> sectorColors;

  template <class V>
  void Fields(V& v) {
    BoostModalBase::Fields(v);
    v("prizesPlace", prizesPlace);
    v("prizeTemplate", prizeTemplate);
    v("wheel", wheel);
    v("wheelCenterAngle", wheelCenterAngle);
    v("spinLoopsCount", spinLoopsCount);
    v("spinBackAngle", spinBackAngle);
    v("spinBackDuration", spinBackDuration);
    v("spinDuration", spinDuration);
    v("blockHide", blockHide);
    v("lightAnimations", lightAnimations);
    v("sectorColors", sectorColors);
  }
  static void Describe(engine::TypeBuilder<BoostRouletteModal>& t) {
    t.Method("Hide", &BoostRouletteModal::Hide);
  }
  using BoostModalBase::Init;

  Data::Boosts::Roulette* RouletteBooster() const { return Boost(); }
  float WheelAngle() const;
  void SetWheelAngle(float degrees);
  bool IsSpinning() const { return spinning_; }
  /// The prize views, in wheel order.
  const std::vector<engine::Ref<RoulettePrize>>& Prizes() const;

  static float EaseOut(float t) { return (2.0f - t) * t; }
  /// The sector of m prize views in whole degrees (360 / m in integers) and its tick tolerance.
  static int32_t SectorDegrees(int32_t viewsCount) { return viewsCount > 0 ? 360 / viewsCount : 0; }
  static float AllowedError(int32_t sector) { return static_cast<float>(sector) / 10.0f; }
  /// The way the prize's window opens with: a token pays for the roulette, not for its prize,
  /// so a prize won with a token is free.
  static Pledge PrizeCause(Pledge rouletteCause) {
    return rouletteCause == Pledge::Token ? Pledge::Free : rouletteCause;
  }

 protected:
  void Init() override;
  void OnActivated() override;
  void OnPreactivated() override;
  bool TryHideAnimated() override;
  void OnApplicationQuit() override;

 private:
  void StartSpin();
  engine::Routine SpinRoutine();
  void TickCheck(int32_t sector, float offset, float allowedError, int32_t& lastTick);
  void LayOut();

  std::optional<std::vector<engine::Ref<RoulettePrize>>> uiPrizes_;
  bool spinning_ = false;
  // Rolled when the spin starts, until its window takes it.
  engine::Ref<Data::Boosts::Boost> rolledPrize_;
};

}  // namespace UI::Modals
