// MenuBodyShop: the shop tab. Its products, boosts and timers are laid out on its template, so
// a change of the current building leaves it as it is.
#pragma once

#include "engine/core/type_registration.h"
#include "ui/hud/menu/menu_body.h"

namespace UI::Menu {

class MenuBodyShop : public MenuBody {
  ENGINE_TYPE(MenuBodyShop, MenuBody)

 public:
  template <class V>
  void Fields(V& v) {
    MenuBody::Fields(v);
  }

  void Refill(Gameplay::Building*) override {}
};

}  // namespace UI::Menu
