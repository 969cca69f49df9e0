#include "ui/hud/widgets/progress_bar.h"

#include <array>

#include "foundation/events/extensions_event.h"
#include "foundation/localisation/composite_format.h"

ENGINE_REGISTER_TYPE(Common::UI::ProgressBar, "Common.UI.ProgressBar")

namespace Common::UI {

void ProgressBar::Awake() {
  slider_ = engine::Ref<engine::ui::Slider>(gameObject().GetComponent<engine::ui::Slider>());
  engine::ui::Slider* slider = slider_.Get();
  if (!info || !slider) return;
  Tolvenex::Helpers::Extensions::ExtensionsEvent::AddListener<float>(
      &slider->onValueChanged(), *this, [this](float value) { UpdateInfo(value); },
      slider->value());
}

std::string ProgressBar::InfoText(const engine::ui::Slider& slider) const {
  if (slider.wholeNumbers()) {
    const std::array<FormatArgument, 2> args = {FormatArgument(slider.value()),
                                                FormatArgument(slider.maxValue())};
    return CompositeFormat::Format("{0}/{1}", args).value_or("");
  }
  const std::array<FormatArgument, 1> args = {FormatArgument(slider.normalizedValue())};
  return CompositeFormat::Format("{0:P" + std::to_string(precision) + "}", args).value_or("");
}

void ProgressBar::UpdateInfo(float) {
  engine::ui::Text* text = info.Get();
  const engine::ui::Slider* slider = slider_.Get();
  if (text && slider) text->SetText(InfoText(*slider));
}

}  // namespace Common::UI
