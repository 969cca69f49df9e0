#include "ui/overlays/modals/boost_roulette_modal.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/time.h"
#include "engine/math/vector3.h"
#include "engine/random/random.h"
#include "foundation/extensions/extensions_component.h"

ENGINE_REGISTER_TYPE(UI::Modals::BoostRouletteModal, "UI.Modals.BoostRouletteModal")

namespace UI::Modals {

namespace {
float SmoothStep(float u) {
  u = std::clamp(u, 0.0f, 1.0f);
  return u * u * (3.0f - 2.0f * u);
}
}  // namespace

float BoostRouletteModal::WheelAngle() const {
  const engine::Transform* turning = wheel.Get();
  return turning ? turning->localEulerAngles().z : 0.0f;
}

void BoostRouletteModal::SetWheelAngle(float degrees) {
  if (engine::Transform* turning = wheel.Get())
    turning->SetLocalEulerAngles(engine::Vector3(0.0f, 0.0f, degrees));
}

const std::vector<engine::Ref<RoulettePrize>>& BoostRouletteModal::Prizes() const {
  static const std::vector<engine::Ref<RoulettePrize>> none;
  return uiPrizes_ ? *uiPrizes_ : none;
}

void BoostRouletteModal::Init() {
  BoostModalBase::Init();
  LayOut();
}

void BoostRouletteModal::LayOut() {
  Data::Boosts::Roulette* roulette = RouletteBooster();
  engine::Transform* place = prizesPlace.Get();
  engine::Template* item = prizeTemplate.Get();
  if (!roulette || !place || !item) return;
  const auto& prizes = roulette->Prizes();
  const int32_t n = static_cast<int32_t>(prizes.size());
  for (int32_t i = 0; i < n; ++i) {
    RoulettePrize* view = Tolvenex::Helpers::Extensions::ExtensionsComponent::GetChildOrClone(
        *place, i, uiPrizes_, *item);
    if (!view) continue;
    view->Init(prizes[static_cast<size_t>(i)]);
    const float angle = wheelCenterAngle + static_cast<float>(i) * 360.0f / static_cast<float>(n);
    view->transform().SetLocalEulerAngles(engine::Vector3(0.0f, 0.0f, angle));
    if (engine::ui::Image* slice = view->sector.Get()) {
      // The slice is filled clockwise from its top by 1/n, turned back by half of it so that
      // the prize sits in its middle.
      slice->SetFillAmount(1.0f / static_cast<float>(n));
      slice->transform().SetLocalEulerAngles(
          engine::Vector3(0.0f, 0.0f, 180.0f / static_cast<float>(n)));
      if (!sectorColors.empty()) {
        size_t colour = static_cast<size_t>(i) % sectorColors.size();
        // Around an odd count the last slice would meet the first in the same colour.
        if (i == n - 1 && i > 0 && colour == 0 && sectorColors.size() > 2) colour = 1;
        slice->SetColor(sectorColors[colour]);
      }
    }
  }
  for (const auto& light : lightAnimations)
    if (engine::Animation* animation = light.Get()) animation->Play();
  SetWheelAngle(static_cast<float>(engine::Random::Range(-180, 180)));
}

void BoostRouletteModal::OnActivated() {
  BoostModalBase::OnActivated();
  StartSpin();
}

void BoostRouletteModal::OnPreactivated() {
  BoostModalBase::OnPreactivated();
  StartSpin();
}

void BoostRouletteModal::StartSpin() {
  if (!IsActivated() || spinning_ || !RouletteBooster()) return;
  spinning_ = true;
  StartCoroutine(SpinRoutine());
}

void BoostRouletteModal::OnApplicationQuit() {
  BoostModalBase::OnApplicationQuit();
  // A quit before the wheel stops still hands the rolled prize over, as its window would.
  Data::Boosts::Boost* prize = rolledPrize_.Get();
  rolledPrize_ = nullptr;
  if (prize && Gameplay::BoostsController::IsInstanced())
    Gameplay::BoostsController::Instance()->Activate(prize, PrizeCause(ActivationCause()));
}

bool BoostRouletteModal::TryHideAnimated() {
  if (blockHide) return true;
  return BoostModalBase::TryHideAnimated();
}

void BoostRouletteModal::TickCheck(int32_t sector, float offset, float allowedError,
                                   int32_t& lastTick) {
  if (sector <= 0) return;
  const float angle = WheelAngle();
  const auto index = static_cast<int32_t>(std::lround(angle / static_cast<float>(sector)));
  if (index == lastTick) return;
  const auto width = static_cast<float>(sector);
  if (std::fmod(angle - offset, width) < allowedError ||
      std::fmod(angle + offset, width) < allowedError) {
    if (Audio::AudioController::IsInstanced())
      Audio::AudioController::Instance()->PlaySound(
          RouletteBooster()->RollingClips(), Audio::AudioController::SoundGroup::UserInterface,
          false);
    lastTick = index;
  }
}

engine::Routine BoostRouletteModal::SpinRoutine() {
  blockHide = true;
  Data::Boosts::Roulette* roulette = RouletteBooster();
  int32_t won = -1;
  const Data::Boosts::Roulette::Prize prize = roulette->Roll(won);
  rolledPrize_ = prize.Boost();
  const int32_t m = static_cast<int32_t>(Prizes().size());
  float start = WheelAngle();
  float target = start + spinBackAngle;
  const int32_t sector = SectorDegrees(m);
  const float offset = static_cast<float>(sector) / 2.0f;
  const float allowedError = AllowedError(sector);
  int32_t lastTick = -1;

  for (float t = 0.0f; t < spinBackDuration; t += engine::Time::deltaTime()) {
    SetWheelAngle(start + (target - start) * SmoothStep(t / spinBackDuration));
    TickCheck(sector, offset, allowedError, lastTick);
    co_await engine::NextFrame{};
  }
  float a = std::fmod(target - 180.0f, 360.0f);
  if (a < 0.0f) a += 360.0f;
  a += 180.0f;
  SetWheelAngle(a);
  start = a;
  target = m > 0 ? -360.0f * (static_cast<float>(won) / static_cast<float>(m) +
                              static_cast<float>(spinLoopsCount))
                 : start;
  for (float t = 0.0f; t < spinDuration; t += engine::Time::deltaTime()) {
    SetWheelAngle(start + (target - start) * EaseOut(t / spinDuration));
    TickCheck(sector, offset, allowedError, lastTick);
    co_await engine::NextFrame{};
  }
  SetWheelAngle(target);

  RoulettePrize* view = won >= 0 && won < m ? Prizes()[static_cast<size_t>(won)].Get() : nullptr;
  engine::Transform* shaking = nullptr;
  if (view) shaking = view->icon ? &view->icon->transform() : &view->transform();
  float previous = std::numeric_limits<float>::lowest();
  for (float t = 0.0f; t < 1.0f; t += engine::Time::deltaTime()) {
    const float s = std::sin(10.0f * std::numbers::pi_v<float> * t);
    if (shaking) {
      const float scale = 1.0f + (1.0f - t) * 0.2f * s;
      shaking->localScale = engine::Vector3(scale, scale, scale);
    }
    if (s > 0.0f && s < previous && Audio::AudioController::IsInstanced())
      Audio::AudioController::Instance()->PlaySound(
          roulette->OnPrizeShakingClips(), Audio::AudioController::SoundGroup::UserInterface,
          false);
    previous = s;
    co_await engine::NextFrame{};
  }
  if (shaking) shaking->localScale = engine::Vector3(1.0f, 1.0f, 1.0f);

  rolledPrize_ = nullptr;
  Gameplay::BoostsController::Interact(prize.Boost(), PrizeCause(ActivationCause()));
  blockHide = false;
  spinning_ = false;
  Hide();
}

}  // namespace UI::Modals
