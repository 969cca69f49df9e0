#include "gameplay/world/obscure_controller.h"

#include <algorithm>
#include <climits>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/io/prefs.h"
#include "engine/io/storage.h"
#include "engine/math/mathf.h"
#include "foundation/events/extensions_event.h"
#include "gameplay/pieces/buildable.h"
#include "gameplay/world/building.h"
#include "gameplay/world/gameplay_camera.h"
#include "gameplay/world/gameplay_controller.h"

namespace Gameplay {

using engine::Mathf;

bool ObscureController::LookThrough() {
  return engine::Storage::Prefs().GetInt(keyLookThrough, 0) != 0;
}

// Nothing is re-evaluated here: EvaluationRoutine reads the stored value itself and starts a pass
// when it differs from the last one.
void ObscureController::SetLookThrough(bool value) {
  engine::Storage::Prefs().SetInt(keyLookThrough, value ? 1 : 0);
  OnLookThroughChanged.Invoke(value);
}

void ObscureController::Init(GameplayController* gameplay, GameplayCamera* rig) {
  // Stored before the listeners, because a building report starts EvaluationRoutine, which reads
  // the camera. Without one, height and yaw count as 0.
  camera = engine::Ref<GameplayCamera>(rig);
  using Tolvenex::Helpers::Extensions::ExtensionsEvent;
  if (gameplay)
    ExtensionsEvent::AddListener<const std::vector<Building*>&>(
        &gameplay->OnBuildingsSetChanged, *this,
        [this](const std::vector<Building*>& buildings) { OnBuildingsChanged(buildings); },
        gameplay->Buildings());
  if (rig)
    ExtensionsEvent::AddListener<Building*>(
        &rig->OnBuildingFocused, *this, [this](Building* building) { OnBuildingFocused(building); },
        rig->FocusedBuilding());
}

void ObscureController::OnBuildingFocused(Building* building) {
  focusedBuilding = engine::Ref<Building>(building);
}

void ObscureController::OnBuildingsChanged(const std::vector<Building*>& buildings) {
  for (Building* building : buildings) {
    if (!building) continue;
    const bool known =
        std::any_of(buildables.begin(), buildables.end(),
                    [building](const auto& entry) { return entry.first.Get() == building; });
    if (known) continue;
    building->ListenToObscureController(*this);
    std::vector<engine::Ref<Buildable>> pieces;
    for (Buildable* piece : building->gameObject().GetComponentsInChildren<Buildable>(true))
      pieces.emplace_back(piece);
    buildables.emplace_back(engine::Ref<Building>(building), std::move(pieces));
  }
  StopAllCoroutines();
  StartCoroutine(EvaluationRoutine());
}

engine::Routine ObscureController::EvaluationRoutine() {
  float lastHeight = -std::numeric_limits<float>::max();
  float lastSide = -std::numeric_limits<float>::max();
  // The opposite of the stored mode, so that the first pass always runs.
  bool lastMode = !LookThrough();
  int lastHeld = INT_MIN;
  for (;;) {
    const GameplayCamera* rig = camera.Get();
    const float height = rig ? rig->transform().localPosition->y : 0.0f;
    const float yaw = rig ? rig->transform().eulerAngles().y : 0.0f;
    // Snaps the yaw to the middle of its quadrant: 30 gives 75 / 90 = 0.83, rounded to 1, so 90 -
    // 45 = 45; 100 gives 1.61, rounded to 2, so 135.
    const float side = Mathf::Round((yaw + 45.0f) / 90.0f) * 90.0f - 45.0f;
    const bool mode = LookThrough();
    const Building* focused = focusedBuilding.Get();
    const int held = focused ? static_cast<int>(focused->FocusedElements().size()) : 0;
    // Compared with the values of the last pass, not of the last frame, so slow movement adds up:
    // from 3.0, a height of 3.6 waits and 4.1 starts a pass.
    if (Mathf::Abs(height - lastHeight) < 1.0f && Mathf::Abs(side - lastSide) < 1.0f &&
        mode == lastMode && held == lastHeld) {
      co_await engine::NextFrame{};
      continue;
    }
    lastHeight = height;
    lastSide = side;
    lastMode = mode;
    lastHeld = held;
    // One building per frame; the list only grows while this routine runs (a change restarts it).
    for (size_t i = 0; i < buildables.size(); ++i) {
      if (Building* building = buildables[i].first.Get())
        Evaluate(*building, buildables[i].second, mode, side);
      co_await engine::NextFrame{};
    }
  }
}

void ObscureController::Evaluate(Building& building,
                                 const std::vector<engine::Ref<Buildable>>& pieces, bool mode,
                                 float side) {
  // Focus and held elements are read anew here, while mode and side stay those the pass began
  // with.
  const Building* focused = focusedBuilding.Get();
  const auto& heldElements = building.FocusedElements();
  const GameplayCamera* rig = camera.Get();
  const engine::Vector3 pivot = rig ? rig->transform().position() : engine::Vector3();
  for (const engine::Ref<Buildable>& ref : pieces) {
    Buildable* piece = ref.Get();
    if (!piece) continue;
    if (!heldElements.empty()) {
      piece->SetVisible(heldElements.contains(piece->Element()));
    } else if (mode && focused == &building) {
      bool shown = true;
      if (piece->Placement() == Buildable::PlacementType::Exterior) {
        // Pieces within 5 units of the pivot on both axes stay. Beyond that the direction decides:
        // with side 45, an offset of x = 10 lies at 90 degrees, 45 away, and is shown; x = -10
        // lies at -90, 135 away, and is hidden.
        const engine::Vector3 d = piece->GetBounds().center - pivot;
        shown =
            std::max(Mathf::Abs(d.x), Mathf::Abs(d.z)) < 5.0f ||
            Mathf::Abs(Mathf::DeltaAngle(side, Mathf::Atan2(d.x, d.z) * Mathf::Rad2Deg)) < 90.0f;
      }
      piece->SetVisible(shown);
    } else if (mode && focused) {
      piece->SetVisible(building.Bounds().center.y < focused->Bounds().center.y);
    } else if (mode) {
      // Without a focused building the pieces are left as they are.
    } else {
      piece->SetVisible(true);
    }
  }
}

}  // namespace Gameplay

ENGINE_REGISTER_TYPE(Gameplay::ObscureController, "Gameplay.ObscureController")
