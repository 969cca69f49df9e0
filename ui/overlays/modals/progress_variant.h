// ProgressVariant: one copy of the saved game in the conflict window: where it comes from, its
// last building, how many buildings and gems it holds and when it last changed, and the button
// that keeps it.
#pragma once

#include <memory>
#include <string>

#include "data/progress/progress.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/math/color.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/localisation/localize_text.h"

namespace engine {
class Culture;
}

namespace UI::Modals {

class ProgressVariant : public engine::Behaviour {
  ENGINE_TYPE(ProgressVariant, engine::Behaviour)

 public:
  engine::Ref<engine::ui::Graphic> titleBackground;
  engine::Ref<Tolvenex::LocalizeText> title;
  engine::Ref<engine::ui::Image> lastBuildingIcon;
  engine::Ref<Tolvenex::LocalizeText> buildingsAmount;
  engine::Ref<engine::ui::Text> hardAmount;
  engine::Ref<Tolvenex::LocalizeText> date;
  engine::Ref<engine::ui::Button> chooseButton;
  engine::Ref<Tolvenex::LocalizeText> chooseButtonLabel;
  engine::Color colorTitleLocal{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Color colorTitleRemote{1.0f, 1.0f, 1.0f, 1.0f};

  template <class V>
  void Fields(V& v) {
    engine::Behaviour::Fields(v);
    v("titleBackground", titleBackground);
    v("title", title);
    v("lastBuildingIcon", lastBuildingIcon);
    v("buildingsAmount", buildingsAmount);
    v("hardAmount", hardAmount);
    v("date", date);
    v("chooseButton", chooseButton);
    v("chooseButtonLabel", chooseButtonLabel);
    v("colorTitleLocal", colorTitleLocal);
    v("colorTitleRemote", colorTitleRemote);
  }

  /// Shows `state`; its button keeps that copy from now on.
  void Init(std::shared_ptr<const Data::Progress::IState> state);
  /// Makes the shown copy the current one.
  void Choose();

  const Data::Progress::IState* State() const { return state.get(); }

  /// "\ndd MMMM yyyy (HH:mm)" in local time, the month as it reads after a day number.
  static std::string FormatDate(Data::Progress::IState::TimePoint time, int32_t localOffsetSeconds,
                                const engine::Culture& culture);

 private:
  std::shared_ptr<const Data::Progress::IState> state;
};

}  // namespace UI::Modals
