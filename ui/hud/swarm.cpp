#include "ui/hud/swarm.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <numbers>

#include "data/balance/balance.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/screen.h"
#include "engine/random/random.h"
#include "foundation/extensions.h"
#include "foundation/localisation/number_format.h"
#include "gameplay/world/building.h"
#include "gameplay/world/gameplay_controller.h"
#include "ui/hud/header.h"

ENGINE_REGISTER_TYPE(UI::Swarm, "UI.Swarm")

namespace UI {

namespace {

constexpr float kNoTarget = -std::numeric_limits<float>::infinity();
constexpr float kBurst = 0.618034f;

engine::Vector2 ScreenSize() {
  return {static_cast<float>(std::max(1, engine::Screen::width())),
          static_cast<float>(std::max(1, engine::Screen::height()))};
}

engine::Vector2 Scale(engine::Vector2 a, engine::Vector2 b) {
  return {a.x * b.x, a.y * b.y};
}

bool IsFinite(engine::Vector2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

// A direction of unit length, or none when the vector has no usable length.
std::optional<engine::Vector2> Direction(engine::Vector2 v) {
  const float length = v.magnitude();
  if (!IsFinite(v) || !(length > 1e-6f) || !std::isfinite(length)) return std::nullopt;
  return v / length;
}

std::optional<Common::Pledge> PledgeNamed(std::string_view name) {
  for (int32_t i = 0; i <= static_cast<int32_t>(Common::Pledge::Star); ++i) {
    const auto pledge = static_cast<Common::Pledge>(i);
    const std::string_view candidate = Common::PledgeName(pledge);
    if (candidate.size() == name.size() &&
        std::equal(candidate.begin(), candidate.end(), name.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) ==
                 std::tolower(static_cast<unsigned char>(b));
        }))
      return pledge;
  }
  return std::nullopt;
}

std::string General(double value) {
  std::string out;
  Common::NumberFormat::AppendGeneral(out, value, 0, engine::Culture::Current());
  return out;
}

bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

}  // namespace

Swarm::Description::Description(std::optional<engine::Vector2> normalized,
                                std::optional<engine::Vector2> screenPosition,
                                std::optional<engine::Vector3> worldPosition,
                                std::optional<engine::Vector2> targetNormalized, double amount_,
                                bool big_, engine::Vector2 labelShift, int32_t labelAdd,
                                float epicness, TextStyle style)
    : amount(amount_),
      big(big_),
      labelShiftNormalized(labelShift),
      labelAddSize(labelAdd),
      labelEpicness(epicness),
      labelStyle(style) {
  const engine::Vector2 screen = ScreenSize();
  if (normalized) {
    positionNormalized = *normalized;
  } else if (screenPosition) {
    positionNormalized = {screenPosition->x / screen.x, screenPosition->y / screen.y};
  } else if (const engine::Camera* main = worldPosition ? engine::Camera::main() : nullptr) {
    const engine::Vector3 onScreen = main->WorldToScreenPoint(*worldPosition);
    positionNormalized = {onScreen.x / screen.x, onScreen.y / screen.y};
  } else {
    positionNormalized = {0.5f, 0.5f};
  }
  targetPositionNormalized = targetNormalized.value_or(engine::Vector2(kNoTarget, kNoTarget));
}

bool Swarm::Description::IsOverridingTargetPosition() const {
  const auto inside = [](float v) { return v > -1000.0f && v < 1000.0f; };
  return inside(targetPositionNormalized.x) && inside(targetPositionNormalized.y);
}

float Swarm::Bee::Radius() const {
  const engine::ui::RectTransform* rect = Item();
  if (!rect) return 0.0f;
  const engine::Rect r = rect->rect();
  return (r.width + r.height) / 2.0f;
}

int32_t Swarm::SmoothSmall(double requested, int32_t max) {
  if (!(requested >= smoothSmallThreshold))
    return std::max(0, static_cast<int32_t>(std::isfinite(requested) ? requested : 0.0));
  const double e4 = std::exp(4.0);
  const double count = std::log(e4 * requested - 3.0 * e4);
  return count >= max ? max : static_cast<int32_t>(count);
}

int32_t Swarm::SmoothBig(double requested, int32_t max) {
  if (!(requested >= smoothBigThreshold))
    return std::max(0, static_cast<int32_t>(std::isfinite(requested) ? requested : 0.0));
  const double count = smoothBigThreshold * std::log(std::numbers::e * requested / 7.0);
  return count >= max ? max : static_cast<int32_t>(count);
}

void Swarm::Awake() {
  SingletonBehaviour<Swarm>::Awake();
  if (IsDestroyed() || gameObject().IsDestroyed()) return;
  rectTransform = gameObject().GetComponent<engine::ui::RectTransform>();
  namedSwarms.clear();
  for (const auto& pool : swarms)
    if (pool) namedSwarms[pool->Name()] = pool.get();
}

engine::Vector2 Swarm::Size() const {
  const engine::ui::RectTransform* rect = rectTransform.Get();
  if (!rect) return ScreenSize();
  const engine::Rect r = rect->rect();
  return {r.width, r.height};
}

int32_t Swarm::ActiveBeesCount() const {
  int32_t count = 0;
  for (const auto& pool : swarms)
    if (pool) count += static_cast<int32_t>(pool->Actives().size());
  return count;
}

void Swarm::Spawn(Common::Pledge swarmId, Description desc) {
  if (!desc.IsOverridingTargetPosition()) {
    Header* header = GetHeader ? GetHeader() : nullptr;
    if (engine::ui::RectTransform* place = header ? header->GetPlace(swarmId) : nullptr) {
      const engine::Vector3 world = place->transform().position();
      const engine::Vector2 screen = ScreenSize();
      desc.targetPositionNormalized = {world.x / screen.x, world.y / screen.y};
    }
  }
  if (swarmId == Common::Pledge::Hard) {
    desc.labelStyle = TextStyle::Rounded;
  } else if (swarmId == Common::Pledge::Soft) {
    const Data::Balance* balance = Data::Balance::Instance();
    Gameplay::GameplayController* controller = Gameplay::GameplayController::IsInstanced()
                                                   ? Gameplay::GameplayController::Instance()
                                                   : nullptr;
    if (balance && controller) {
      const std::string& current = controller->CurrentBuildingName();
      const bool known = std::any_of(balance->buildings.begin(), balance->buildings.end(),
                                     [&](const auto& b) { return b && b->Name() == current; });
      if (known) {
        const double first = (*balance)[current]->MoneySoftIncrement()->GetValueFirst();
        if (first > 0.0) desc.countAmountOverride = std::max(1.0, desc.amount / first);
      }
    }
    desc.labelStyle = TextStyle::WithPostfixNotation;
  }
  if (Spawn(Common::PledgeName(swarmId), desc)) OnSpawnPledge.Invoke(swarmId);
}

int32_t Swarm::GetCount(const Description& desc) const {
  const double requested = desc.countAmountOverride >= 1.0 ? desc.countAmountOverride : desc.amount;
  return desc.big ? SmoothBig(requested, swarmBigCountMax)
                  : SmoothSmall(requested, swarmSmallCountMax);
}

bool Swarm::Spawn(std::string_view swarmName, const Description& desc) {
  if (!std::isfinite(desc.amount) || !(desc.amount >= 1.0)) return false;
  auto found = namedSwarms.find(swarmName);
  if (found == namedSwarms.end() || !found->second) return false;
  BeesPool& pool = *found->second;
  const int32_t count = GetCount(desc);
  pool.Retain(count, [&](Bee& bee, int32_t index) { InitBee(bee, index, pool, desc); });
  if (labels) {
    const engine::Vector2 size = Size();
    labels->Retain(1, [&](Label& label, int32_t) {
      InitLabel(label,
                Scale(desc.positionNormalized, size) + Scale(desc.labelShiftNormalized, size),
                count + desc.labelAddSize, LabelText(desc), desc.labelEpicness);
    });
  }
  Launch();
  return true;
}

void Swarm::SpawnLabel(std::string_view text, const Description& desc) {
  if (IsBlank(text) || !labels) return;
  const engine::Vector2 size = Size();
  labels->Retain(1, [&](Label& label, int32_t) {
    InitLabel(label, Scale(desc.positionNormalized + desc.labelShiftNormalized, size),
              GetCount(desc) + desc.labelAddSize, std::string(text), desc.labelEpicness);
  });
  Launch();
}

void Swarm::InitBee(Bee& bee, int32_t index, const BeesPool& pool, const Description& desc) {
  engine::ui::RectTransform* rect = bee.Item();
  if (!rect) return;
  const engine::Vector2 size = Size();
  const float angle = std::sqrt((static_cast<float>(index) + 0.5f) * std::numbers::pi_v<float> * 4);
  const engine::Vector2 spread = engine::Vector2(std::sin(angle), std::cos(angle)) * angle *
                                 bee.Radius() / (2.0f * std::numbers::pi_v<float>);
  const engine::Vector2 start = Scale(desc.positionNormalized, size);
  rect->SetAnchoredPosition(start);
  bee.arrived = false;
  engine::Vector2 target;
  if (desc.IsOverridingTargetPosition()) {
    target = desc.targetPositionNormalized;
  } else {
    const engine::Vector2 center(0.5f, 0.5f);
    const std::optional<engine::Vector2> away = Direction(center - desc.positionNormalized);
    target = away ? center + *away : desc.positionNormalized;
  }
  bee.targetPosition = Scale(target, size);
  const std::optional<engine::Vector2> direction = Direction(bee.targetPosition - start);
  if (!direction) {
    // Nowhere to fly: it has arrived already.
    bee.arrived = true;
    bee.projectionDirection = {};
    bee.velocity = {};
    return;
  }
  bee.projectionDirection = *direction;
  bee.velocity = spread - bee.projectionDirection * gravity * kBurst +
                 engine::Random::insideUnitCircle() * spread.magnitude() * pool.randomness;
}

std::string Swarm::LabelText(const Description& desc) {
  switch (desc.labelStyle) {
    case TextStyle::Default:
      return "+" + General(desc.amount);
    case TextStyle::WithPostfixNotation:
      return "+" + Common::Extensions::ToPostfixNotation(desc.amount, false);
    case TextStyle::Rounded:
      return "+" + General(Common::Extensions::Rounded(desc.amount, 0));
  }
  return {};
}

void Swarm::InitLabel(Label& label, engine::Vector2 position, int32_t addSize, std::string text,
                      float epicness) {
  engine::ui::Text* element = label.Item();
  if (!element) return;
  element->SetText(std::move(text));
  element->SetColor(labels->colorEpicness.Evaluate(epicness));
  element->SetFontSize(labels->fontSize + addSize);
  if (auto* rect = element->gameObject().GetComponent<engine::ui::RectTransform>()) {
    rect->SetAnchoredPosition(position);
    rect->transform().SetAsLastSibling();
  }
  label.time = 0.0f;
  label.velocity = labels->initialVelocity;
}

void Swarm::Launch() {
  if (flying_) return;
  flying_ = true;
  StartCoroutine(SwarmRoutine());
}

engine::Routine Swarm::SwarmRoutine() {
  for (;;) {
    const float dt = engine::Time::deltaTime();
    bool anything = false;
    const engine::Vector2 size = Size();
    const float scale = size.magnitude() * gravity;
    for (const auto& pool : swarms) {
      if (!pool || pool->Actives().empty()) continue;
      anything = true;
      collected_.clear();
      for (Bee* bee : pool->Actives()) {
        engine::ui::RectTransform* rect = bee->Item();
        if (!rect || bee->arrived) {
          collected_.push_back(bee);
          continue;
        }
        const engine::Vector2 position = rect->anchoredPosition() + bee->velocity * dt;
        rect->SetAnchoredPosition(position);
        const engine::Vector2 toTarget = bee->targetPosition - position;
        const float distance = toTarget.magnitude();
        // Passed its target, or standing on it (no pull can be computed there).
        if (engine::Vector2::Dot(bee->projectionDirection, toTarget) < 0.0f ||
            !(distance > 1e-4f)) {
          collected_.push_back(bee);
          continue;
        }
        bee->velocity = bee->velocity + toTarget / distance * (scale / distance) * dt;
        const float speed = bee->velocity.magnitude();
        if (speed > maxVelocity) bee->velocity = bee->velocity * (maxVelocity / speed);
      }
      if (!collected_.empty()) {
        if (const auto pledge = PledgeNamed(pool->Name())) OnDespawnPledge.Invoke(*pledge);
        for (Bee* bee : collected_)
          pool->Release(*bee);
      }
    }
    if (labels && !labels->Actives().empty()) {
      anything = true;
      collectedLabels_.clear();
      for (Label* label : labels->Actives()) {
        engine::ui::Text* element = label->Item();
        const float age = label->time;
        label->time += dt;
        if (!element || label->time > labels->duration) {
          collectedLabels_.push_back(label);
          continue;
        }
        if (auto* rect = element->gameObject().GetComponent<engine::ui::RectTransform>())
          rect->SetAnchoredPosition(rect->anchoredPosition() + label->velocity * dt);
        label->velocity = label->velocity * (1.0f - dt);
        engine::Color color = element->color();
        const float life = labels->duration > 0.0f ? age / labels->duration : 1.0f;
        color.a = 1.0f - life * life * life;
        element->SetColor(color);
      }
      for (Label* label : collectedLabels_)
        labels->Release(*label);
    }
    if (!anything) {
      flying_ = false;
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

}  // namespace UI
