// RoundedRect: a UI graphic that builds its own mesh, a rectangle with rounded corners (one
// common radius or one per corner), optionally with a one-pixel soft edge on the arcs. Radii
// that do not fit the rect are scaled down in proportion per side; an arc gets more segments
// the larger it is on screen. Panels and buttons are drawn with it.
#pragma once

#include <cstdint>
#include <numbers>
#include <vector>

#include "engine/core/type_registration.h"
#include "engine/math/vector2.h"
#include "engine/ui/maskable_graphic.h"

namespace Common::UI {

class RoundedRect : public engine::ui::MaskableGraphic {
  ENGINE_TYPE(RoundedRect, engine::ui::MaskableGraphic)

 public:
  static constexpr int RT = 0;
  static constexpr int LT = 1;
  static constexpr int LB = 2;
  static constexpr int RB = 3;
  static constexpr float halfPi = std::numbers::pi_v<float> / 2.0f;
  static constexpr float quarterPi = std::numbers::pi_v<float> / 4.0f;
  /// Radii at or below this get a sharp corner.
  static constexpr float radiusMin = 0.001f;
  static constexpr float radiusMax = 1000.0f;

  /// Fades the arcs' edge over about one screen pixel.
  bool smoothEdge = true;
  /// One common radius, or four: right-top, left-top, left-bottom, right-bottom.
  std::vector<float> radius{10.0f};
  /// Canvas units per screen pixel, taken from the canvas at every build.
  float unitsPerPixel = 1.0f;

  template <class V>
  void Fields(V& v) {
    MaskableGraphic::Fields(v);
    v("smoothEdge", smoothEdge);
    v("radius", radius);
  }

  bool IsSameRadius() const { return radius.size() == 1; }
  void SetRadius(float commonRadius);
  void SetRadius(float rightTop, float leftTop, float leftBottom, float rightBottom);
  void UpdatePixelsPerUnit();
  int RadiusToSegmentsCount(float r) const;

  void OnPopulateMesh(engine::ui::VertexHelper& vh) override;

 private:
  /// Adds the arc of `corner` around `centre` whose centre vertex gets index `k`.
  void AddRadius(engine::ui::VertexHelper& vh, int corner, engine::Vector2 centre, float r,
                 int segments, int k, bool fourRadii);
  void AddVertex(engine::ui::VertexHelper& vh, engine::Vector2 position, bool transparent) const;
};

}  // namespace Common::UI
