#include "ui/hud/widgets/vertical_auto_snap_ui_contoller.h"

#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

ENGINE_REGISTER_TYPE(UI::VerticalAutoSnapUiContoller, "UI.VerticalAutoSnapUiContoller")

namespace UI {

namespace {

constexpr float kRestDistanceSqr = 1.0f / 4096.0f;

}  // namespace

const VerticalAutoSnapUiContoller::FloatApproxComparer
    VerticalAutoSnapUiContoller::FloatApproxComparer::Instance{};

bool VerticalAutoSnapUiContoller::FloatApproxComparer::Equals(float a, float b) const {
  return engine::Mathf::RoundToInt(a - b) == 0;
}

int VerticalAutoSnapUiContoller::FloatApproxComparer::GetHashCode(float value) const {
  return engine::Mathf::RoundToInt(value);
}

void VerticalAutoSnapUiContoller::Awake() {
  scrollRect_ =
      engine::Ref<engine::ui::ScrollRect>(gameObject().GetComponent<engine::ui::ScrollRect>());
}

void VerticalAutoSnapUiContoller::StopSnap() {
  if (snapRoutine_) StopCoroutine(snapRoutine_);
  snapRoutine_ = {};
}

void VerticalAutoSnapUiContoller::OnPointerDown(engine::ui::PointerEventData&) {
  StopSnap();
}

void VerticalAutoSnapUiContoller::OnEndDrag(engine::ui::PointerEventData& eventData) {
  StopSnap();
  engine::ui::ScrollRect* scroll = scrollRect_.Get();
  engine::ui::RectTransform* content = scroll ? scroll->content() : nullptr;
  if (!content) return;
  engine::Vector2 now, before;
  engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*content, eventData.position,
                                                                       nullptr, now);
  engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(
      *content, eventData.position - eventData.delta, nullptr, before);
  // Before any frame has been timed there is no speed to carry on with.
  const float dt = engine::Time::smoothDeltaTime();
  const float velocity = dt > 0.0f ? (now - before).y / dt : 0.0f;
  snapRoutine_ = StartCoroutine(Snap(velocity));
}

float VerticalAutoSnapUiContoller::GetHeightStep() const {
  const engine::ui::ScrollRect* scroll = scrollRect_.Get();
  const engine::ui::RectTransform* content = scroll ? scroll->content() : nullptr;
  if (!content) return 0.0f;
  const FloatApproxComparer& same = FloatApproxComparer::Instance;
  std::vector<float> distinct;
  for (const auto& child : content->gameObject().children()) {
    const auto* rect = child->GetComponent<engine::ui::RectTransform>();
    if (!rect) continue;
    const float h = rect->rect().height;
    bool seen = false;
    for (float k : distinct)
      seen = seen || (same.GetHashCode(k) == same.GetHashCode(h) && same.Equals(k, h));
    if (!seen) distinct.push_back(h);
  }
  float step = 0.0f;
  for (float h : distinct)
    step += h;
  return step;
}

engine::Routine VerticalAutoSnapUiContoller::Snap(float velocity) {
  engine::ui::ScrollRect* scroll = scrollRect_.Get();
  engine::ui::RectTransform* content = scroll ? scroll->content() : nullptr;
  const float step = GetHeightStep();
  if (!content || !(step > 0.0f) || !(scroll->decelerationRate() > 0.0f)) {
    snapRoutine_ = {};
    co_return;
  }
  scroll->StopMovement();
  const float duration = 0.1f / scroll->decelerationRate();
  engine::Vector2 target = content->anchoredPosition();
  const float rows = engine::Mathf::Round((target.y + duration * 0.381966f * velocity) / step);
  float y = step * rows;
  const float last = content->rect().height - step;
  if (y < 0.0f) {
    y = 0.0f;
  } else if (y > last) {
    y = last;
  }
  target.y = y;
  engine::Vector2 damping(0.0f, velocity);
  for (;;) {
    content = scroll->content();
    if (!content) break;
    const engine::Vector2 at = content->anchoredPosition();
    if ((at - target).sqrMagnitude() <= kRestDistanceSqr) {
      content->SetAnchoredPosition(target);
      break;
    }
    content->SetAnchoredPosition(
        engine::Vector2::SmoothDamp(at, target, damping, duration, engine::Time::deltaTime()));
    co_await engine::NextFrame{};
  }
  snapRoutine_ = {};
}

}  // namespace UI
