/*
 * Drives the scale and active flag of the container's direct children. Awake records their
 * starting scales, which the instant switch and the animated routine both build on, so it has to
 * run before the first hide sets them to zero. An animated change replaces a routine that is still
 * running.
 */
#include "gameplay/decorations/basic.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/random/random.h"
#include "foundation/easing/ease.h"
#include "gameplay/world/building.h"
#include "gameplay/world/gameplay_camera.h"

namespace Gameplay::Decorations {

namespace {

std::vector<engine::Transform*> Pieces(engine::Transform& container) {
  std::vector<engine::Transform*> pieces;
  for (size_t i = 0; i < container.childCount(); ++i)
    pieces.push_back(&container.GetChild(i));
  return pieces;
}

}  // namespace

engine::Transform& Basic::Container() {
  engine::Transform* own = container.Get();
  return own ? *own : transform();
}

void Basic::Awake() {
  for (engine::Transform* piece : Pieces(Container()))
    initialScales_[piece->id().Value()] = piece->localScale;
}

// A piece that Awake did not record, such as one added later, counts as scale one.
engine::Vector3 Basic::InitialScale(engine::Transform& piece) const {
  const auto found = initialScales_.find(piece.id().Value());
  return found != initialScales_.end() ? found->second : engine::Vector3::one;
}

void Basic::ApplyVisibility(bool visible, bool animated) {
  Decoration::ApplyVisibility(visible, animated);
  if (!animated) {
    for (engine::Transform* piece : Pieces(Container())) {
      piece->gameObject().SetActive(visible);
      piece->localScale = visible ? InitialScale(*piece) : engine::Vector3::zero;
    }
    return;
  }
  // Two routines at once would write competing scales to the same pieces.
  if (visibilityRoutine_) StopCoroutine(visibilityRoutine_);
  visibilityRoutine_ = StartCoroutine(VisibilityRoutine(visible));
}

engine::Routine Basic::VisibilityRoutine(bool visible) {
  std::vector<engine::Transform*> pieces = Pieces(Container());
  if (visible && focusCamera && !pieces.empty() && GameplayCamera::IsInstanced()) {
    GameplayCamera* camera = GameplayCamera::Instance();
    if (camera && camera->FocusedBuilding() && camera->FocusedBuilding() == GetBuilding()) {
      const int32_t at = engine::Random::Range(0, static_cast<int32_t>(pieces.size()));
      camera->LookAt(pieces[static_cast<size_t>(at)]->position(), lookAtForce, true);
    }
  }
  co_await engine::WaitForSeconds{1.0f};
  // Read again because the children may have changed during the wait.
  pieces = Pieces(Container());
  for (engine::Transform* piece : pieces) {
    if (visible) piece->gameObject().SetActive(true);
    if (const engine::Template* fx = visibleFX.Get()) engine::Instantiate(*fx, piece);
  }
  for (float t = 0.0f; t < 1.0f; t += engine::Time::deltaTime()) {
    const float e = Common::Easing::Ease::ElasticOut(t, 0.25f, 5.0f);
    // The elastic curve passes 1 before it settles: at e = 1.2 a shown piece stands at 1.2 times
    // its scale, while a hiding one would get -0.2 and turn inside out, so it is held at 0.
    const float factor = visible ? std::max(0.0f, e) : std::max(0.0f, 1.0f - e);
    for (engine::Transform* piece : pieces)
      piece->localScale = InitialScale(*piece) * factor;
    co_await engine::NextFrame{};
  }
  // The loop stops without drawing t = 1, so the exact end scale is set here. Hiding pieces stay
  // active until now, or the shrinking would not be seen.
  for (engine::Transform* piece : pieces) {
    piece->localScale = visible ? InitialScale(*piece) : engine::Vector3::zero;
    if (!visible) piece->gameObject().SetActive(false);
  }
  visibilityRoutine_ = {};
}

}  // namespace Gameplay::Decorations

ENGINE_REGISTER_TYPE(Gameplay::Decorations::Basic, "Gameplay.Decorations.Basic")
