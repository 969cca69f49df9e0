// The running engine's enabled canvases and the canvas update hooked into its frame.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ref.h"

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
  std::vector<Ref<Canvas>> canvases_;
  uint64_t nextOrder_ = 1;
  int hook_ = 0;
};

}  // namespace engine::ui
