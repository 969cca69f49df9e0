// RectTransformNotchAdapter: keeps a UI element out of the display's cutouts or out of the
// screen's unsafe margins. Every 5 seconds it tests the element against them and, when it
// overlaps one, slides it (over 15 frames) by the shortest allowed shift from where it was
// created. It never moves the element back by itself.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/routine.h"
#include "engine/core/type_registration.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/ui/ui_behaviour.h"

namespace Common::UI {

class RectTransformNotchAdapter : public engine::ui::UIBehaviour {
  ENGINE_TYPE(RectTransformNotchAdapter, engine::ui::UIBehaviour)

 public:
  enum class AdaptationType : int32_t { None = 0, Cutouts = 1, SafeArea = 2, All = 10 };
  /// Bit flags.
  enum class ShiftDirection : int32_t { Left = 1, Right = 2, Down = 4, Up = 8 };

  AdaptationType adaptationType = AdaptationType::All;
  ShiftDirection directions = ShiftDirection::Down;
  /// Subtracted from a shift to the left or down, added to one to the right or up.
  engine::Vector2 additionalOffset;
  /// The unsafe margins in screen pixels: bottom, top, right, left.
  std::array<engine::Rect, 4> unsafeAreaRects{};
  engine::Vector2 defaultAnchoredPostion;

  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("adaptationType", adaptationType);
    v("directions", directions);
    v("additionalOffset", additionalOffset);
  }

  /// Puts the element back where it was created.
  void ResetPosition();

  /// The first of `screenRects` that overlaps the element (strictly), in its local coordinates.
  std::optional<engine::Rect> FindOverlap(const std::vector<engine::Rect>& screenRects) const;
  /// The shortest allowed move of `own` out of `found` (both local), tried Left, Right, Down, Up
  /// with a later one kept only when strictly shorter; zero when no direction is allowed.
  static engine::Vector2 Shift(const engine::Rect& found, const engine::Rect& own,
                               ShiftDirection directions, engine::Vector2 additionalOffset);
  /// The margins around `safeArea` on a screen of `screen` pixels: bottom, top, right, left.
  static std::array<engine::Rect, 4> UnsafeMargins(const engine::Rect& safeArea,
                                                   engine::Vector2 screen);

  void Awake() override;
  void Start() override;

 private:
  engine::Routine CutoutsRoutine();
  engine::Routine SafeAreaRoutine();
  engine::Routine Correction(engine::Vector2 target);
  engine::Routine Adapt(const std::vector<engine::Rect>& rects, const char* what);

  engine::Coroutine mainRoutine_;
};

}  // namespace Common::UI
