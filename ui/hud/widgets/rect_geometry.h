// RectGeometry: a UI rectangle's anchors and offsets as a plain value, so that layouts (the
// menu's presets) can be stored, compared, blended and clamped apart from the rect they are
// applied to. Offsets are in parent units, as the rect transform's.
#pragma once

#include "engine/math/vector2.h"

namespace engine::ui {
class RectTransform;
}

namespace Common::UI {

struct RectGeometry {
  engine::Vector2 anchorMin;
  engine::Vector2 anchorMax;
  engine::Vector2 offsetMin;
  engine::Vector2 offsetMax;

  RectGeometry() = default;
  RectGeometry(engine::Vector2 anchorMin, engine::Vector2 anchorMax)
      : anchorMin(anchorMin), anchorMax(anchorMax) {}
  RectGeometry(engine::Vector2 anchorMin, engine::Vector2 anchorMax, engine::Vector2 offsetMin,
               engine::Vector2 offsetMax)
      : anchorMin(anchorMin), anchorMax(anchorMax), offsetMin(offsetMin), offsetMax(offsetMax) {}
  /// Reads the rect's four vectors.
  explicit RectGeometry(const engine::ui::RectTransform& rect);

  /// Anchors (0, 0) and (1, 1) with zero offsets: the whole parent.
  static RectGeometry Full() { return RectGeometry({0.0f, 0.0f}, {1.0f, 1.0f}); }

  /// Sets the target's anchorMin, anchorMax, offsetMin and offsetMax, in that order.
  void Apply(engine::ui::RectTransform& target) const;
  /// Moves the lower-left anchor to `anchorMin` keeping the corner where it is in the parent.
  void SetInvariantAnchorMin(engine::Vector2 anchorMin, engine::Vector2 parentSize);
  /// Moves the upper-right anchor to `anchorMax` keeping the corner where it is in the parent.
  void SetInvariantAnchorMax(engine::Vector2 anchorMax, engine::Vector2 parentSize);
  /// The squared distances between the two lower-left corners plus that between the two
  /// upper-right corners, in parent units.
  float SqrDistance(const RectGeometry& other, engine::Vector2 parentSize) const;
  /// Keeps each offset between those of `min` and `max` re-expressed on this geometry's anchors;
  /// the anchors stay.
  void Clamp(const RectGeometry& min, const RectGeometry& max, engine::Vector2 parentSize);
  /// Each of the four vectors interpolated, t clamped to 0..1.
  static RectGeometry Lerp(const RectGeometry& source, const RectGeometry& target, float t);

  bool operator==(const RectGeometry&) const = default;

  template <class V>
  void Fields(V& v) {
    v("anchorMin", anchorMin);
    v("anchorMax", anchorMax);
    v("offsetMin", offsetMin);
    v("offsetMax", offsetMax);
  }
};

}  // namespace Common::UI
