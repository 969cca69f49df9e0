// BackgroundColors: a decoration that gives its building its own sky and ground colours; while
// it is hidden the building shows the default environment. Shown or hidden with animation, the
// colours flicker between the two five times (at 0, 0.22, 0.40, 0.62 and 0.80 s) and settle.
#pragma once

#include "engine/core/routine.h"
#include "engine/core/type_registration.h"
#include "gameplay/decorations/decoration.h"

namespace Gameplay::Decorations {

class BackgroundColors : public Decoration {
  ENGINE_TYPE(BackgroundColors, Decoration)
 public:
  void ApplyVisibility(bool visible, bool animated) override;

 private:
  engine::Routine FlickerRoutine();
  void SetDefault(bool isDefault);

  engine::Coroutine visibilityRoutine_;
};

}  // namespace Gameplay::Decorations
