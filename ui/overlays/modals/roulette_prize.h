// RoulettePrize: one prize on the roulette's wheel: the prize boost's icon and its amount.
// `sector` (optional) is the wheel's coloured slice behind it, sized by the window.
#pragma once

#include <string>

#include "data/content/boosts/roulette.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace UI::Modals {

class RoulettePrize : public engine::Behaviour {
  ENGINE_TYPE(RoulettePrize, engine::Behaviour)

 public:
  engine::Ref<engine::ui::Text> text;
  engine::Ref<engine::ui::Image> icon;
  engine::Ref<engine::ui::Image> sector;

  template <class V>
  void Fields(V& v) {
    v("text", text);
    v("icon", icon);
    v("sector", sector);
  }

  const Data::Boosts::Roulette::Prize& Prize() const { return prize_; }
  void Init(const Data::Boosts::Roulette::Prize& prize);
  /// The prize's label by its boost's class; empty, with the error "Prize {0} is not
  /// implemented.", for a class without one.
  static std::string Label(const Data::Boosts::Boost& boost);

 private:
  Data::Boosts::Roulette::Prize prize_;
};

}  // namespace UI::Modals
