// SeparatedProgressBar: a progress bar cut into segments at given thresholds ("serifs"), with a
// small gap between segments; the segments fill in turn as the value grows. Segment sliders are
// the children of `slidersPlace`, and more are cloned from `segmentTemplate` when the serifs ask
// for more (the engine clones templates, not live objects).
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/template.h"
#include "engine/core/type_registration.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace UI {

class SeparatedProgressBar : public engine::Behaviour {
  ENGINE_TYPE(SeparatedProgressBar, engine::Behaviour)

 public:
  /// The parent of the segment sliders.
  engine::Ref<engine::ui::RectTransform> slidersPlace;
  /// The gap between segments, in layout units.
  float serifWidth = 2.0f;
  engine::Ref<engine::ui::Text> valueText;
  /// What a missing segment is cloned from.
  engine::Ref<engine::Template> segmentTemplate;

  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("slidersPlace", slidersPlace);
    v("serifWidth", serifWidth);
    v("valueText", valueText);
    v("segmentTemplate", segmentTemplate);
  }

  /// n serifs make n + 1 segments: [0, s0], [s0, s1], ..., [s(n-1), 1].
  void Init(std::span<const float> serifs);
  float Value() const { return value_; }
  /// Every segment takes the value (each clamps it to its own range); the text shows it "P1".
  void SetValue(float value);
  const std::vector<engine::Ref<engine::ui::Slider>>& Sliders() const { return used_; }

 private:
  std::optional<std::vector<engine::Ref<engine::ui::Slider>>> sliders_;
  std::vector<engine::Ref<engine::ui::Slider>> used_;
  float value_ = 0.0f;
};

}  // namespace UI
