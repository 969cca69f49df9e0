// FPSOnScreen: the frame time and rate in the top-left corner for developer runs, smoothed over
// about ten frames, on a canvas of its own, over a pale strip so that it reads on any screen.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace Tolvenex {

class FPSOnScreen : public engine::Behaviour {
  ENGINE_TYPE(FPSOnScreen, engine::Behaviour)

 public:
  /// Smoothed unscaled frame time in seconds.
  float deltaTime = 0.0f;

  /// "{0:0.0} ms ({1:0.} fps)" of the smoothed frame time.
  static std::string LabelText(float deltaTime);

  void Awake() override;
  void Update() override;

  /// The label as last drawn.
  const engine::ui::Text* label() const;

 private:
  engine::Ref<engine::ui::RectTransform> backingRect_;
  engine::Ref<engine::ui::RectTransform> labelRect_;
  engine::Ref<engine::ui::Text> label_;
};

}  // namespace Tolvenex
