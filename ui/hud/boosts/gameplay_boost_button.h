// GameplayBoostButton: a boost button of the game screen. It offers its promotional boost until
// that boost's free use is taken, then its own boost; while a use is available it plays its
// "Activatable" look and shows its badge until the player clicks it.
#pragma once

#include "data/content/boosts/boost.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "ui/hud/boosts/boost_button_base_of.h"

namespace UI::Boosts {

class GameplayBoostButton : public BoostButtonBaseOf<Data::Boosts::Boost> {
  ENGINE_TYPE(GameplayBoostButton, BoostButtonBase)

 public:
  bool notificationEnabled = false;
  engine::Ref<Data::Boosts::Boost> promoBoost;

  template <class V>
  void Fields(V& v) {
    BoostButtonBaseOf<Data::Boosts::Boost>::Fields(v);
    v("notificationEnabled", notificationEnabled);
    v("promoBoost", promoBoost);
  }

  /// The promotional boost while its free use is untaken, else the button's own boost.
  Data::Boosts::Boost* Boost() const override;
  bool HasPromoBoost() const { return promoBoost.Get() != nullptr; }
  bool Activatable() const { return activatable_; }
  void SetActivatable(bool value);
  bool NotificationWatched() const { return notificationWatched_; }
  void SetNotificationWatched(bool value);
  /// The own boost for an advert, or the promotional boost for free.
  bool IsAnyActivatable() const;
  void CheckActivatables();
  void UpdateUI() override;

  void Awake() override;

 protected:
  void OnBoostsController() override;

 private:
  bool notificationWatched_ = false;
  bool activatable_ = false;
  engine::Ref<Data::Boosts::Boost> shownBoost_;
};

}  // namespace UI::Boosts
