// RateUsModal: five stars, all lit at the start. A rating at `allowedRate` or above opens the
// game's store page and counts the player as rated; a lower one opens the feedback window, and
// the player counts as rated once a report is handed over. Once rated, only a forced request
// opens the window again.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/math/color.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "ui/overlays/modals/animated_modal.h"

namespace UI::Modals {

class RateUsModal : public AnimatedModal<RateUsModal> {
  ENGINE_TYPE(RateUsModal, AnimatedModal<RateUsModal>)

 public:
  static constexpr std::string_view keyIsRated = "RateUsModal::IsRated";
  static constexpr std::string_view storeLinkPrefix = "market://details?id=";

  int32_t rateOnStart = 5;
  int32_t allowedRate = 4;
  engine::Ref<engine::ui::Button> rateUsButton;
  engine::Color checkedColor{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
  engine::Color uncheckedColor{0.5f, 0.5f, 0.5f, 1.0f};
  std::vector<engine::Ref<engine::ui::Image>> stars;

  template <class V>
  void Fields(V& v) {
    Modal<RateUsModal>::Fields(v);
    v("rateOnStart", rateOnStart);
    v("allowedRate", allowedRate);
    v("rateUsButton", rateUsButton);
    v("checkedColor", checkedColor);
    v("uncheckedColor", uncheckedColor);
    v("stars", stars);
  }
  static void Describe(engine::TypeBuilder<RateUsModal>& t) {
    t.Method("SetRate", &RateUsModal::SetRate);
    t.Method("Hide", &RateUsModal::Hide);
  }

  static bool IsRated();
  static void SetIsRated(bool value);

  /// Opens a window unless the player has rated, or always when forced; null when none opened.
  static RateUsModal* Show(bool force);

  int32_t UserRate() const { return userRate; }
  void Init();
  void SetRate(int32_t rateValue);
  void OnRateUsButtonClick();
  void OpenFeedbackModal();
  void Rate();

 private:
  int32_t userRate = 0;
};

}  // namespace UI::Modals
