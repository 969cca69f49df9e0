/*
 * Reveals a piece by moving a cut value in a slice material from `cutRange.x` to `cutRange.y` as
 * steps are added. The renderer's shared material carries the state: none before the first step, a
 * slice material while building, the original one once finished. OnStep just makes sure
 * BuildRoutine is running; the routine reads Step itself each frame, eases the cut towards it and
 * finally puts the original material back.
 */
#include "gameplay/pieces/buildable_slice.h"

#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/vector4.h"

namespace Gameplay {

using engine::Mathf;

void BuildableSlice::Awake() {
  engine::Renderer* renderer = View();
  if (!renderer) return;
  originalMaterial = engine::Ref<engine::Material>(renderer->sharedMaterial());
  // The empty material marks a piece not yet started; BuildRoutine and SetVisible both test for
  // it.
  renderer->SetSharedMaterial(nullptr);
  renderer->SetEnabled(false);
}

void BuildableSlice::OnDisable() {
  Super::OnDisable();
  // Deactivation stopped the cut routine.
  if (!gameObject().activeInHierarchy()) {
    // Left true, this flag would keep OnStep from starting another routine.
    building = false;
    buildRoutine = {};
  }
}

engine::Renderer* BuildableSlice::View() {
  if (!view) view = engine::Ref<engine::Renderer>(gameObject().GetComponent<engine::Renderer>());
  return view.Get();
}

engine::Vector3 BuildableSlice::CutDirection() const {
  // A vector shorter than 1/64 is treated as having no direction, and up is used instead of
  // normalising it.
  if (cutDirection.sqrMagnitude() < 1.0f / 4096.0f) return {0.0f, 1.0f, 0.0f};
  return cutDirection.normalized();
}

bool BuildableSlice::Visible() const {
  const engine::Renderer* renderer = view.Get();
  return renderer && renderer->enabled();
}

void BuildableSlice::SetVisible(bool value) {
  // Before its first step the piece has no material at all: showing it then would draw the
  // error colour where nothing is built yet. The first step enables it.
  if (engine::Renderer* renderer = View())
    renderer->SetEnabled(value && renderer->sharedMaterial() != nullptr);
}

engine::Bounds BuildableSlice::GetBounds() {
  const engine::Renderer* renderer = View();
  return renderer ? renderer->bounds() : engine::Bounds(transform().position(), engine::Vector3());
}

float BuildableSlice::Cut() const {
  const engine::Renderer* renderer = view.Get();
  const engine::Material* material = renderer ? renderer->sharedMaterial() : nullptr;
  // NaN means there is no cut to report, as before the first step or after completion. Callers
  // need an isnan test, because NaN compares unequal even to itself.
  if (!material || material->shader() != sliceShader.Get())
    return std::numeric_limits<float>::quiet_NaN();
  return material->GetFloat(propCut);
}

void BuildableSlice::OnStep(int32_t /*step*/, bool /*animated*/) {
  // Steps that arrive during a run need no second routine: the running one picks up the new target
  // on its next frame.
  if (!building) buildRoutine = StartCoroutine(BuildRoutine());
}

engine::Routine BuildableSlice::BuildRoutine() {
  engine::Renderer* renderer = View();
  if (!renderer) co_return;
  building = true;
  engine::Material* material = renderer->sharedMaterial();
  if (!material) {
    // The first step: the piece is drawn with a cut material from here on.
    auto cutMaterial = std::make_unique<engine::Material>(sliceShader.Get());
    if (const engine::Material* original = originalMaterial.Get()) {
      cutMaterial->SetMainTexture(original->mainTexture());
      cutMaterial->SetColor(original->color());
    }
    const engine::Vector3 direction = CutDirection();
    cutMaterial->SetVector(propCutDirection,
                           engine::Vector4(direction.x, direction.y, direction.z, 0.0f));
    cutMaterial->SetFloat(propCut, cutRange.x);
    // Taken before the move below, which hands the material to the renderer and leaves
    // `cutMaterial` empty.
    material = cutMaterial.get();
    renderer->SetMaterial(std::move(cutMaterial));
    renderer->SetEnabled(true);
  } else if (material->shader() != sliceShader.Get()) {
    // Finished before: it keeps its own material.
    building = false;
    buildRoutine = {};
    co_return;
  }
  float cut = material->GetFloat(propCut);
  // A twenty-fifth of one step's share of the range: 0 to 2 over 4 steps gives 0.02.
  const float tolerance =
      Mathf::Abs(cutRange.x - cutRange.y) / static_cast<float>(stepsCount) / 25.0f;
  for (;;) {
    const float progress =
        stepsCount > 0 ? static_cast<float>(Step()) / static_cast<float>(stepsCount) : 1.0f;
    // With a range of 0 to 2, step 1 of 4 aims at 0.5; a frame of 0.02 s then closes a fifth of
    // the gap, moving the cut from 0 to 0.1.
    const float target = Mathf::Lerp(cutRange.x, cutRange.y, progress);
    // At most the whole gap per frame: a long frame lands on the target, never beyond it.
    cut += (target - cut) * Mathf::Min(1.0f, engine::Time::deltaTime() * 10.0f);
    material->SetFloat(propCut, cut);
    co_await engine::NextFrame{};
    renderer = View();
    if (!renderer) co_return;
    material = renderer->sharedMaterial();
    if (!material) break;
    // Worked out again because Step may have risen during the wait; judged by the old target, the
    // routine could end with the newest step never shown.
    const float now =
        stepsCount > 0 ? static_cast<float>(Step()) / static_cast<float>(stepsCount) : 1.0f;
    const float latest = Mathf::Lerp(cutRange.x, cutRange.y, now);
    if (Mathf::Abs(cut - latest) <= tolerance) {
      material->SetFloat(propCut, latest);
      // An unfinished piece keeps its slice material, so the next OnStep resumes from the stored
      // cut.
      if (Step() >= StepsCount()) renderer->SetSharedMaterial(originalMaterial.Get());
      break;
    }
  }
  building = false;
  buildRoutine = {};
}

}  // namespace Gameplay

ENGINE_REGISTER_TYPE(Gameplay::BuildableSlice, "Gameplay.BuildableSlice")
