#include "ui/hud/widgets/rect_resizer.h"

#include <algorithm>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/ui_screen.h"
#include "ui/hud/widgets/rect_resizer_handle.h"

ENGINE_REGISTER_TYPE(UI::ResizeControllers::RectResizer, "UI.ResizeControllers.RectResizer")

namespace UI::ResizeControllers {

using Common::UI::RectGeometry;

void RectResizer::Awake() {
  allowedPresets.insert(defaultPresetIndex);
  for (RectResizerHandle* handle : gameObject().GetComponentsInChildren<RectResizerHandle>(true)) {
    handle->OnDragStart.AddListener(*this, [this](engine::Vector2) { OnHandleDragStart(); });
    handle->OnDragMove.AddListener(*this, [this](engine::Vector2 position, engine::Vector2 delta) {
      OnHandleDragMove(position, delta);
    });
    handle->OnDragFinish.AddListener(*this, [this](engine::Vector2) { OnHandleDragFinish(); });
  }
  toggleControllers.clear();
  for (RectResizerToggle* toggle : gameObject().GetComponentsInChildren<RectResizerToggle>(true)) {
    toggleControllers.emplace_back(toggle);
    toggle->OnClicked.AddListener(*this, [this] { SwitchPresetAndFit(); });
  }
  SetPresetIndex(defaultPresetIndex, true);
}

engine::Vector2 RectResizer::ParentSize() const {
  const engine::ui::RectTransform* parent = rectTransform()->parentRect();
  return parent ? parent->rect().size() : engine::Vector2();
}

RectGeometry RectResizer::ActivePreset() const {
  if (ActivePresetIndex < 0 || ActivePresetIndex >= static_cast<int32_t>(presets.size()))
    return RectGeometry::Full();
  return presets[ActivePresetIndex];
}

RectGeometry RectResizer::MaxSize() const {
  RectGeometry max = maxSize;
  const engine::ui::RectTransform* bar = topbarRectTransform.Get();
  if (considerTopbar && bar) {
    const engine::Vector2 barMin = bar->offsetMin();
    max.offsetMax =
        engine::Vector2(std::min({barMin.x, maxSize.offsetMin.x, 0.0f}) - topbarOffset.x,
                        std::min({barMin.y, maxSize.offsetMin.y, 0.0f}) - topbarOffset.y);
  }
  return max;
}

void RectResizer::Apply(const RectGeometry& g) {
  g.Apply(*rectTransform());
}

void RectResizer::StopSnap() {
  if (fitPresetRoutine_) StopCoroutine(fitPresetRoutine_);
  fitPresetRoutine_ = {};
}

void RectResizer::SetPresetIndex(int32_t presetIndex, bool animated) {
  const int32_t last = static_cast<int32_t>(presets.size()) - 1;
  ActivePresetIndex = std::max(0, std::min(presetIndex, last));
  FitPreset(true, animated);
}

void RectResizer::FitPreset(bool fit, bool animated) {
  StopSnap();
  if (fit) fitPresetRoutine_ = StartCoroutine(Snap(animated));
}

RectGeometry RectResizer::Target() const {
  RectGeometry target = ActivePreset();
  target.Clamp(minSize, MaxSize(), ParentSize());
  const engine::Rect safe = engine::ui::UIScreen::safeArea();
  const engine::Vector2 screen = engine::ui::UIScreen::size();
  if (!considerTopbar && screen.x > 0.0f && screen.y > 0.0f &&
      (target.anchorMax.x > safe.width / screen.x || target.anchorMax.y > safe.height / screen.y)) {
    // The margins are screen pixels; the offsets are canvas units.
    const engine::ui::Canvas* canvas = engine::ui::Canvas::Of(gameObject());
    const float scale = canvas && canvas->scaleFactor() > 0.0f ? canvas->scaleFactor() : 1.0f;
    target.offsetMax.x -= (screen.x - safe.xMax()) / scale;
    target.offsetMax.y -= (screen.y - safe.yMax()) / scale;
  }
  return target;
}

engine::Routine RectResizer::Snap(bool animated) {
  const RectGeometry source(*rectTransform());
  const RectGeometry target = Target();
  OnResizeStart.Invoke();
  if (animated) {
    for (float t = 0.0f; t < snapDuration; t += engine::Time::deltaTime()) {
      const float s = std::clamp(t / snapDuration, 0.0f, 1.0f);
      Apply(RectGeometry::Lerp(source, target, s * s * (3.0f - 2.0f * s)));
      OnResize.Invoke();
      co_await engine::NextFrame{};
    }
  }
  Apply(target);
  OnResize.Invoke();
  OnResizeFinish.Invoke();
  fitPresetRoutine_ = {};
}

void RectResizer::SwitchPresetAndFit() {
  const int32_t count = static_cast<int32_t>(presets.size());
  if (count > 0) {
    const int32_t start = ActivePresetIndex;
    do {
      ActivePresetIndex = ((ActivePresetIndex + 1) % count + count) % count;
    } while (!allowedPresets.contains(ActivePresetIndex) && ActivePresetIndex != start);
  }
  FitPreset(true, true);
}

void RectResizer::UpdatePreset() {
  const RectGeometry current(*rectTransform());
  const engine::Vector2 parent = ParentSize();
  float best = std::numeric_limits<float>::max();
  for (int32_t index : allowedPresets) {
    if (index < 0 || index >= static_cast<int32_t>(presets.size())) continue;
    const float d = current.SqrDistance(presets[index], parent);
    if (d < best) {
      best = d;
      ActivePresetIndex = index;
    }
  }
}

void RectResizer::UpdatePresetAndFit() {
  UpdatePreset();
  FitPreset(true, true);
}

void RectResizer::AllowPresets(std::span<const int32_t> presetIndexes, bool override,
                               int32_t presetIndex) {
  if (override) allowedPresets.clear();
  allowedPresets.insert(presetIndexes.begin(), presetIndexes.end());
  if (allowedPresets.empty()) allowedPresets.insert(defaultPresetIndex);
  if (presetIndex >= 0 && presetIndex < static_cast<int32_t>(presetIndexes.size())) {
    ActivePresetIndex = presetIndexes[presetIndex];
  } else {
    UpdatePreset();
  }
}

void RectResizer::AllowPresetsAndFit(std::span<const int32_t> presetIndexes, bool override,
                                     int32_t presetIndex) {
  AllowPresets(presetIndexes, override, presetIndex);
  FitPreset(true, true);
}

void RectResizer::SetHandlersVisability(bool isActive) {
  for (const engine::Ref<RectResizerToggle>& toggle : toggleControllers)
    if (RectResizerToggle* t = toggle.Get()) t->gameObject().SetActive(isActive);
}

void RectResizer::OnHandleDragStart() {
  StopSnap();
  OnResizeStart.Invoke();
}

void RectResizer::OnHandleDragMove(engine::Vector2 position, engine::Vector2 delta) {
  engine::ui::RectTransform& rt = *rectTransform();
  engine::Vector2 now, before;
  engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, position, nullptr, now);
  engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, position - delta,
                                                                       nullptr, before);
  const engine::Vector2 d = now - before;
  RectGeometry g(rt);
  // The edge on the finger's side of the pivot (the local origin) follows the finger.
  (now.x < 0.0f ? g.offsetMin.x : g.offsetMax.x) += d.x;
  (now.y < 0.0f ? g.offsetMin.y : g.offsetMax.y) += d.y;
  g.Clamp(minSize, MaxSize(), ParentSize());
  Apply(g);
  OnResize.Invoke();
}

void RectResizer::OnHandleDragFinish() {
  UpdatePreset();
  FitPreset(true, true);
  OnResizeFinish.Invoke();
}

}  // namespace UI::ResizeControllers
