#include "ui/hud/widgets/separated_progress_bar.h"

#include <algorithm>
#include <array>

#include "engine/core/game_object.h"
#include "foundation/extensions/extensions_component.h"
#include "foundation/localisation/composite_format.h"

ENGINE_REGISTER_TYPE(UI::SeparatedProgressBar, "UI.SeparatedProgressBar")

namespace UI {

void SeparatedProgressBar::Init(std::span<const float> serifs) {
  engine::ui::RectTransform* place = slidersPlace.Get();
  if (!place) return;
  used_.clear();
  const engine::Template* clone = segmentTemplate.Get();
  const engine::Template empty;
  const size_t n = serifs.size();
  for (size_t i = 0; i <= n; ++i) {
    engine::ui::Slider* slider =
        Tolvenex::Helpers::Extensions::ExtensionsComponent::GetChildOrClone<engine::ui::Slider>(
            *place, static_cast<int32_t>(i), sliders_, clone ? *clone : empty);
    if (!slider) continue;
    const float from = i > 0 ? serifs[i - 1] : 0.0f;
    const float to = i < n ? serifs[i] : 1.0f;
    slider->SetMinValue(from);
    slider->SetMaxValue(to);
    engine::ui::RectTransform& rt = *slider->rectTransform();
    rt.SetAnchorMin(engine::Vector2(from, 0.0f));
    rt.SetAnchorMax(engine::Vector2(to, 1.0f));
    rt.SetOffsetMin(engine::Vector2(i > 0 ? serifWidth / 2.0f : 0.0f, 0.0f));
    rt.SetOffsetMax(engine::Vector2(i < n ? -serifWidth / 2.0f : 0.0f, 0.0f));
    slider->gameObject().SetActive(true);
    used_.emplace_back(slider);
  }
  // Segments left from an earlier Init with more serifs would overlap the new ones.
  if (sliders_)
    for (const engine::Ref<engine::ui::Slider>& slider : *sliders_)
      if (engine::ui::Slider* s = slider.Get();
          s && std::find(used_.begin(), used_.end(), slider) == used_.end())
        s->gameObject().SetActive(false);
  SetValue(value_);
}

void SeparatedProgressBar::SetValue(float value) {
  value_ = value;
  for (const engine::Ref<engine::ui::Slider>& slider : used_)
    if (engine::ui::Slider* s = slider.Get()) s->SetValue(value);
  if (engine::ui::Text* text = valueText.Get()) {
    const std::array<Common::FormatArgument, 1> args = {Common::FormatArgument(value)};
    text->SetText(Common::CompositeFormat::Format("{0:P1}", args).value_or(""));
  }
}

}  // namespace UI
