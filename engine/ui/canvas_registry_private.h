// The running engine's enabled canvases and the canvas update hooked into its frame.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Canvas;

class CanvasRegistry {
 public:
  static CanvasRegistry& Get();
  ~CanvasRegistry();

  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);
  /// Live canvases in enable order.
  std::vector<Canvas*> Canvases();
  void Update();

 private:
  /// An object placed, reparented or switched on or off under a root canvas is laid out at
  /// once: rects under objects switched off were left as they were.
  static void OnHierarchyChanged(GameObject& changed);

  std::vector<Ref<Canvas>> canvases_;
  uint64_t nextOrder_ = 1;
  int hook_ = 0;
};

}  // namespace engine::ui
