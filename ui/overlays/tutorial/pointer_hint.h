// PointerHint: the tutorial's animated hand. Its legacy animation holds one state whose name
// contains "tap" and one containing "press"; ShowTap and ShowPress play them, and the last one
// played plays again whenever the hint is enabled again. With a canvas of its own it draws one
// above its root canvas.
#pragma once

#include <string>

#include "engine/animation/animation.h"
#include "engine/core/ref.h"
#include "ui/overlays/tutorial/temporal_ui.h"

namespace UI::Tutorials {

class PointerHint : public TemporalUI {
  ENGINE_TYPE(PointerHint, TemporalUI)

 public:
  std::string tapAnimationName;
  std::string pressAnimationName;
  std::string lastAnimation;

  void Awake() override;
  void OnEnable() override;

  void ShowTap();
  void ShowPress();

 private:
  void Play(const std::string& name);

  engine::Ref<engine::Animation> animation;
};

}  // namespace UI::Tutorials
