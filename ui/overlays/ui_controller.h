// UIController: the game screen's interface root (scene-bound): holds the header and the
// bottom menu's object, and connects the hooks through which the HUD and the gameplay reach
// the overlays (the open-window test of the header, the header for the reward swarm, the
// swarm for the boosts' rewards, the toast for the advert wrapper's messages).
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "foundation/singletons/singleton_behaviour.h"
#include "ui/hud/header.h"

namespace UI {

class UIController : public Tolvenex::Helpers::Singletons::SingletonBehaviour<UIController> {
  ENGINE_TYPE(UIController, Tolvenex::Helpers::Singletons::SingletonBehaviour<UIController>)

 public:
  engine::Ref<Header> header;
  engine::Ref<engine::GameObject> menu;

  template <class V>
  void Fields(V& v) {
    engine::Behaviour::Fields(v);
    v("header", header);
    v("menu", menu);
  }

  bool Destroyable() const override { return true; }
  void Awake() override;

  /// The held controller's header, or null.
  static Header* CurrentHeader();
  /// Connects the hooks; idempotent.
  static void ConnectHooks();
};

}  // namespace UI
