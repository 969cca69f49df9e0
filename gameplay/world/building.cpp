#include "gameplay/world/building.h"

#include <algorithm>

#include "data/content/buildings.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "foundation/init/init_framework.h"
#include "gameplay/world/obscure_controller.h"

namespace Gameplay {

namespace {

std::string ElementName(const Data::Element* element) {
  return element ? element->name() : std::string("None");
}

}  // namespace

// The returned pointer is good only until the next emplace_back on the same list, which may move
// its entries.
int32_t* Building::Find(ElementCounts& counts, const Data::Element* element) {
  for (auto& [key, value] : counts)
    if (key == element) return &value;
  return nullptr;
}

int32_t Building::Get(const ElementCounts& counts, const Data::Element* element) {
  for (const auto& [key, value] : counts)
    if (key == element) return value;
  return 0;
}

void Building::Awake() {
  if (engine::Scene* scene = gameObject().scene()) SetName(scene->name());
  // Never makes one: a building scene opened alone has none, and the game scene's own would
  // then be dropped as a duplicate.
  if (ObscureController::IsInstanced()) ListenToObscureController(*ObscureController::Instance());
}

void Building::ListenToObscureController(ObscureController& controller) {
  if (obscureController == controller.id()) return;
  obscureController = controller.id();
  controller.OnLookThroughChanged.AddListener(*this,
                                              [this](bool isOn) { OnObscureModeChanged(isOn); });
}

void Building::Start() {
  for (const BuildableSequence& entry : buildOrder) {
    for (const engine::Ref<Buildable>& ref : entry.sequence) {
      Buildable* piece = ref.Get();
      if (!piece) continue;
      const int32_t count = piece->StepsCount();
      // Steps are counted under the piece's own element, while filling looks up the element of the
      // sequence. The two must agree for the counted steps to be placeable.
      if (Data::Element* element = piece->Element()) {
        if (int32_t* known = Find(elementStepsCounts, element))
          *known += count;
        else
          elementStepsCounts.emplace_back(element, count);
      }
      stepsCount += count;
    }
  }
  const Data::Buildings* definitions = Data::Buildings::Instance();
  const Data::Buildings::BuildingInfo* info = definitions ? (*definitions)[name()] : nullptr;
  if (info) {
    for (const auto& [element, count] : elementStepsCounts)
      if (!(*info)[element])
        engine::Log::Error("Element " + name() + "/" + ElementName(element) + " has no info");
  } else {
    engine::Log::Error("Building " + name() + " has no info");
  }
  // Registered last because OnProgress needs the finished step counts.
  Common::InitFramework::AfterInit<Data::Progress>(
      *this, std::function<void(Data::Progress*)>(
                 [this](Data::Progress* progress) { OnProgress(progress); }));
}

float Building::CompleteProgress() const {
  // A building without steps has nothing left to build.
  if (stepsCount <= 0) return 1.0f;
  // The casts avoid integer division: 3 of 4 steps gives 0.75, not 0.
  return static_cast<float>(step) / static_cast<float>(stepsCount);
}

std::vector<Data::Element*> Building::Elements() const {
  std::vector<Data::Element*> elements;
  elements.reserve(elementStepsCounts.size());
  for (const auto& [element, count] : elementStepsCounts)
    elements.push_back(element);
  return elements;
}

int32_t Building::GetStep(const Data::Element* element) const {
  return Get(elementSteps, element);
}

int32_t Building::GetStepsCount(const Data::Element* element) const {
  return Get(elementStepsCounts, element);
}

void Building::OnProgress(Data::Progress* progress) {
  if (!progress) return;
  const bool newest = progress->OwnedBuildingLast() == name();
  for (Data::Element* element : Elements()) {
    // Older buildings of the tower are always shown complete, whatever their saved steps.
    const int32_t steps =
        newest ? progress->GetElementStep(name(), element) : GetStepsCount(element);
    // Replayed without changing the progress, so saved steps are not added to the save a second
    // time and OnComplete is not raised. OnFocus does not depend on that flag and can still fire.
    AddSteps(element, steps, false, false);
  }
  const Data::Buildings* definitions = Data::Buildings::Instance();
  const Data::Buildings::BuildingInfo* info = definitions ? (*definitions)[name()] : nullptr;
  if (info && info->DecorationsTemplate() && CreateDecorations)
    SetDecorations(CreateDecorations(*this, *info->DecorationsTemplate()));
  OnInstanced.Invoke(this);
}

// Returns the cached cursor or starts one at the front of the first entry for the element. Later
// entries for the same element are not searched, so its pieces belong in a single entry. The
// pointer stays valid until the cursor is erased, since map nodes do not move.
bool Building::TryGetEnumerator(const Data::Element* element, Cursor*& cursor) {
  cursor = nullptr;
  if (auto cached = vacantBuildables.find(element); cached != vacantBuildables.end()) {
    cursor = &cached->second;
    return true;
  }
  for (size_t i = 0; i < buildOrder.size(); ++i) {
    if (buildOrder[i].element.Get() != element) continue;
    if (buildOrder[i].sequence.empty()) return false;
    cursor = &vacantBuildables.emplace(element, Cursor{i, 0}).first->second;
    return true;
  }
  return false;
}

bool Building::TryGetVacantBuildable(const Data::Element* element, Buildable*& buildable) {
  buildable = nullptr;
  Cursor* cursor = nullptr;
  if (!TryGetEnumerator(element, cursor)) return false;
  const auto& sequence = buildOrder[cursor->sequence].sequence;
  // The cursor skips empty references and full pieces but stays on the piece it returns, so asking
  // again without placing a step gives the same piece.
  for (; cursor->position < sequence.size(); ++cursor->position) {
    Buildable* piece = sequence[cursor->position].Get();
    if (piece && piece->Step() < piece->StepsCount()) {
      buildable = piece;
      return true;
    }
  }
  // With the cursor gone, the next search starts again from the front of the sequence.
  vacantBuildables.erase(element);
  return false;
}

bool Building::IsAnyVacantBuildables(const Data::Element* element) {
  Buildable* piece = nullptr;
  return TryGetVacantBuildable(element, piece);
}

int32_t Building::AddSteps(Data::Element* element, int32_t steps, bool animated,
                           bool changeProgress) {
  int32_t placed = 0;
  Buildable* last = nullptr;
  // Two empty pieces of 4 and 3 steps asked for 5 take 4 and 1. Asked for 9 they take 7, and the
  // search then fails and clears `last`. Each round relies on the vacant piece taking at least one
  // step; otherwise the loop would not end.
  while (placed < steps) {
    Buildable* piece = nullptr;
    if (!TryGetVacantBuildable(element, piece)) {
      last = nullptr;
      break;
    }
    last = piece;
    placed += piece->AddSteps(steps - placed, animated);
  }
  if (int32_t* known = Find(elementSteps, element))
    *known += placed;
  else
    elementSteps.emplace_back(element, placed);
  step += placed;
  if (placed > 0 && changeProgress)
    if (Data::Progress* progress = Data::Progress::Instance())
      progress->AddElementSteps(name(), element, placed);
  // Only an addition placed in full focuses the camera on the piece that took its last step.
  if (last) OnFocus.Invoke(last->Placement(), last->GetBounds().center);
  // Comes after the counts and the progress are updated, so listeners see the new state.
  if (step >= stepsCount && changeProgress) OnComplete.Invoke(this);
  return placed;
}

int32_t Building::AddSteps(int32_t steps, bool animated, bool changeProgress) {
  int32_t total = 0;
  for (Data::Element* element : Elements()) {
    // Each element is offered only what is left: with room for 4 and 6, a request for 7 places 4
    // and then 3. Only the element that takes the whole remainder raises OnFocus.
    total += AddSteps(element, steps - total, animated, changeProgress);
    if (total >= steps) break;
  }
  return total;
}

int32_t Building::SetSteps(Data::Element* element, int32_t steps, bool animated,
                           bool changeProgress) {
  steps = std::max(0, steps);
  const int32_t delta = steps - GetStep(element);
  // The result can be smaller than delta when the element runs out of vacant pieces.
  if (delta > 0) return AddSteps(element, delta, animated, changeProgress);
  if (delta == 0) return 0;
  // Steps are kept from the front so that pieces stay filled in sequence order. Pieces holding 4,
  // 4 and 2 lowered to 5 end up with 4, 1 and 0.
  int32_t budget = steps;
  for (const BuildableSequence& entry : buildOrder) {
    if (entry.element.Get() != element) continue;
    for (const engine::Ref<Buildable>& ref : entry.sequence) {
      Buildable* piece = ref.Get();
      if (!piece) continue;
      if (piece->Step() > budget) {
        piece->SetStep(budget);
        budget = 0;
      } else {
        budget -= piece->Step();
      }
    }
    break;
  }
  // The cursor may stand beyond a piece that has just lost steps; kept, it would make later
  // additions pass that piece by.
  vacantBuildables.erase(element);
  if (int32_t* known = Find(elementSteps, element))
    *known += delta;
  else
    elementSteps.emplace_back(element, delta);
  step += delta;
  return delta;
}

void Building::SetFocused(Data::Element* element, bool isActive) {
  if (isActive)
    focusedElements.insert(element);
  else
    focusedElements.erase(element);
}

// Clears the focus whether the mode is switched on or off.
void Building::OnObscureModeChanged(bool /*isOn*/) {
  if (!focusedElements.empty()) focusedElements.clear();
}

void Building::MoveTo(const engine::Vector3& worldPosition, float yAnchor) {
  // With centre height 10, half-height 4 and yAnchor -1 the anchor is at 6. Moving it to height 0
  // shifts everything by -6 and leaves the centre at 4.
  const engine::Vector3 anchor =
      bounds.center + engine::Vector3(0.0f, bounds.extents.y * yAnchor, 0.0f);
  // Must be read before the roots move: it ties the centre to this transform, from which the world
  // position is worked out again afterwards.
  const engine::Vector3 localCenter = transform().InverseTransformPoint(bounds.center);
  const engine::Vector3 delta = worldPosition - anchor;
  if (engine::Scene* scene = gameObject().scene())
    for (engine::GameObject* root : scene->GetRootGameObjects())
      root->transform().SetPosition(root->transform().position() + delta);
  bounds.center = transform().TransformPoint(localCenter);
}

}  // namespace Gameplay

ENGINE_REGISTER_TYPE(Gameplay::Building, "Gameplay.Building")
