#include "ui/hud/widgets/rect_transform_notch_adapter.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/ui_screen.h"

ENGINE_REGISTER_TYPE(Common::UI::RectTransformNotchAdapter, "Common.UI.RectTransformNotchAdapter")

namespace Common::UI {

namespace {

constexpr float kCheckInterval = 5.0f;
constexpr int kCorrectionSteps = 15;
constexpr const char* kTag = "[RectTransformNotchAdapter] ";

bool Allows(RectTransformNotchAdapter::ShiftDirection set,
            RectTransformNotchAdapter::ShiftDirection d) {
  return (static_cast<int32_t>(set) & static_cast<int32_t>(d)) != 0;
}

}  // namespace

void RectTransformNotchAdapter::Awake() {
  defaultAnchoredPostion = rectTransform()->anchoredPosition();
}

void RectTransformNotchAdapter::ResetPosition() {
  rectTransform()->SetAnchoredPosition(defaultAnchoredPostion);
}

void RectTransformNotchAdapter::Start() {
  const bool hasCutouts = !engine::ui::UIScreen::cutouts().empty();
  switch (adaptationType) {
    case AdaptationType::All:
      mainRoutine_ = StartCoroutine(hasCutouts ? CutoutsRoutine() : SafeAreaRoutine());
      break;
    case AdaptationType::Cutouts:
      if (hasCutouts) mainRoutine_ = StartCoroutine(CutoutsRoutine());
      break;
    case AdaptationType::SafeArea:
      mainRoutine_ = StartCoroutine(SafeAreaRoutine());
      break;
    case AdaptationType::None:
      break;
  }
}

std::array<engine::Rect, 4> RectTransformNotchAdapter::UnsafeMargins(const engine::Rect& s,
                                                                     engine::Vector2 screen) {
  return {engine::Rect::MinMaxRect(0, 0, s.xMax(), s.yMin()),
          engine::Rect::MinMaxRect(s.xMin(), s.yMax(), s.xMax(), screen.y),
          engine::Rect::MinMaxRect(s.xMax(), 0, screen.x, screen.y),
          engine::Rect::MinMaxRect(0, 0, s.xMin(), screen.y)};
}

std::optional<engine::Rect> RectTransformNotchAdapter::FindOverlap(
    const std::vector<engine::Rect>& screenRects) const {
  const engine::ui::RectTransform& rt = *rectTransform();
  // Overlay canvases are in screen pixels already; a camera canvas goes through its camera.
  const engine::ui::Canvas* canvas = engine::ui::Canvas::Of(gameObject());
  const engine::Camera* camera =
      canvas && canvas->renderMode() != engine::ui::RenderMode::ScreenSpaceOverlay
          ? canvas->worldCamera()
          : nullptr;
  const engine::Rect own = rt.rect();
  for (const engine::Rect& screen : screenRects) {
    engine::Vector2 lower, upper;
    if (!engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screen.min(),
                                                                              camera, lower) ||
        !engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screen.max(),
                                                                              camera, upper))
      continue;
    const engine::Rect local = engine::Rect::MinMaxRect(lower.x, lower.y, upper.x, upper.y);
    if (local.Overlaps(own)) return local;
  }
  return std::nullopt;
}

engine::Vector2 RectTransformNotchAdapter::Shift(const engine::Rect& u, const engine::Rect& r,
                                                 ShiftDirection directions,
                                                 engine::Vector2 offset) {
  engine::Vector2 best;
  float bestDistance = std::numeric_limits<float>::infinity();
  const auto consider = [&](ShiftDirection d, float distance, engine::Vector2 withOffset) {
    if (!Allows(directions, d) || !(std::abs(distance) < bestDistance)) return;
    bestDistance = std::abs(distance);
    best = withOffset;
  };
  const float left = u.xMin() - r.xMax();
  const float right = u.xMax() - r.xMin();
  const float down = u.yMin() - r.yMax();
  const float up = u.yMax() - r.yMin();
  consider(ShiftDirection::Left, left, engine::Vector2(left, 0) - offset);
  consider(ShiftDirection::Right, right, engine::Vector2(right, 0) + offset);
  consider(ShiftDirection::Down, down, engine::Vector2(0, down) - offset);
  consider(ShiftDirection::Up, up, engine::Vector2(0, up) + offset);
  return best;
}

engine::Routine RectTransformNotchAdapter::Correction(engine::Vector2 target) {
  engine::ui::RectTransform& rt = *rectTransform();
  const engine::Vector2 start = rt.anchoredPosition();
  for (int i = 0; i < kCorrectionSteps; ++i) {
    const float t = static_cast<float>(i) / kCorrectionSteps;
    rt.SetAnchoredPosition(start + (target - start) * t);
    co_await engine::NextFrame{};
  }
  rt.SetAnchoredPosition(target);
}

engine::Routine RectTransformNotchAdapter::Adapt(const std::vector<engine::Rect>& rects,
                                                 const char* what) {
  const std::optional<engine::Rect> found = FindOverlap(rects);
  if (!found) co_return;
  engine::Log::Info(kTag + gameObject().name() + what);
  const engine::Vector2 shift =
      Shift(*found, rectTransform()->rect(), directions, additionalOffset);
  co_await Correction(defaultAnchoredPostion + shift);
}

engine::Routine RectTransformNotchAdapter::CutoutsRoutine() {
  engine::Log::Info(std::string(kTag) + "starts Cutouts adaptation type.");
  co_await engine::NextFrame{};
  for (;;) {
    co_await Adapt(engine::ui::UIScreen::cutouts(), " is on notch");
    co_await engine::WaitForSeconds{kCheckInterval};
  }
}

engine::Routine RectTransformNotchAdapter::SafeAreaRoutine() {
  engine::Log::Info(std::string(kTag) + "starts SafeArea adaptation type.");
  co_await engine::NextFrame{};
  for (;;) {
    unsafeAreaRects = UnsafeMargins(engine::ui::UIScreen::safeArea(), engine::ui::UIScreen::size());
    co_await Adapt({unsafeAreaRects.begin(), unsafeAreaRects.end()}, " is out of safeArea");
    co_await engine::WaitForSeconds{kCheckInterval};
  }
}

}  // namespace Common::UI
