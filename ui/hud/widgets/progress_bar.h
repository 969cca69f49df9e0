// ProgressBar: writes the slider on its object as text: "3/10" for a slider of whole numbers,
// else its normalised value as a percentage with `precision` decimals.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace Common::UI {

class ProgressBar : public engine::Behaviour {
  ENGINE_TYPE(ProgressBar, engine::Behaviour)

 public:
  engine::Ref<engine::ui::Text> info;
  /// Decimals of the percentage.
  int32_t precision = 0;

  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("info", info);
    v("precision", precision);
  }

  engine::ui::Slider* Slider() const { return slider_.Get(); }
  /// Rewrites the text from the slider (the argument is not read).
  void UpdateInfo(float ignored);
  /// The text for `slider`.
  std::string InfoText(const engine::ui::Slider& slider) const;

  void Awake() override;

 private:
  engine::Ref<engine::ui::Slider> slider_;
};

}  // namespace Common::UI
