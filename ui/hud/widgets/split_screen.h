// SplitScreen: keeps its rectangle filling the space that a resizable panel of the same parent
// leaves, against one edge of the parent, while it is enabled.
#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_behaviour.h"
#include "ui/hud/widgets/rect_resizer.h"

namespace UI::ResizeControllers {

class SplitScreen : public engine::ui::UIBehaviour {
  ENGINE_TYPE(SplitScreen, engine::ui::UIBehaviour)

 public:
  engine::Ref<RectResizer> source;
  engine::ui::RectTransform::Edge edge = engine::ui::RectTransform::Edge::Top;
  float offset = 0.0f;

  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("source", source);
    v("edge", edge);
    v("offset", offset);
  }

  void UpdateSize();
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::ListenerToken onResize_;
  engine::ListenerToken onFinish_;
};

}  // namespace UI::ResizeControllers
