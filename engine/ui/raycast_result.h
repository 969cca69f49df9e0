// RaycastResult: one UI object under a screen point, with what orders it among the others.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine::ui {

struct RaycastResult {
  Ref<GameObject> gameObject;
  /// The sorting order of the canvas it was hit on.
  int sortingOrder = 0;
  /// Position of its canvas in the drawing order (later is on top).
  int canvasIndex = 0;
  /// Drawing order within its canvas (later is on top).
  int depth = 0;
  /// Position in the list of results, nearest first.
  int index = 0;
  float distance = 0.0f;
  Vector2 screenPosition;
  Vector3 worldPosition;

  bool isValid() const { return gameObject.Get() != nullptr; }
  void Clear() { *this = RaycastResult{}; }
};

}  // namespace engine::ui
