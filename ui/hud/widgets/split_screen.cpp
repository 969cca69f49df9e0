#include "ui/hud/widgets/split_screen.h"

#include "engine/core/transform.h"

ENGINE_REGISTER_TYPE(UI::ResizeControllers::SplitScreen, "UI.ResizeControllers.SplitScreen")

namespace UI::ResizeControllers {

void SplitScreen::OnEnable() {
  RectResizer* s = source.Get();
  if (!s) return;
  onResize_ = s->OnResize.AddListener(*this, [this] { UpdateSize(); });
  onFinish_ = s->OnResizeFinish.AddListener(*this, [this] { UpdateSize(); });
}

void SplitScreen::OnDisable() {
  if (RectResizer* s = source.Get()) {
    s->OnResize.RemoveListener(onResize_);
    s->OnResizeFinish.RemoveListener(onFinish_);
  }
  onResize_ = onFinish_ = {};
}

void SplitScreen::UpdateSize() {
  const RectResizer* s = source.Get();
  engine::ui::RectTransform& own = *rectTransform();
  if (!s) return;
  const engine::ui::RectTransform& panel = *s->rectTransform();
  engine::ui::RectTransform* parent = own.parentRect();
  if (!parent || panel.parentRect() != parent) return;
  const engine::Vector3 scale = panel.transform().localScale;
  const engine::Vector2 size = engine::Vector2::Scale(panel.rect().size(), {scale.x, scale.y});
  const engine::Vector2 remaining = parent->rect().size() - size;
  own.SetInsetAndSizeFromParentEdge(edge, 0.0f, remaining.y + offset);
}

}  // namespace UI::ResizeControllers
