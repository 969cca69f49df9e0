// MenuBodyCheats: the developer tab of the bottom menu, present only when the menu is given a
// Cheats section (the app's developer mode). Its buttons, bound on its template, change money,
// steps, buildings, boosts, saves and promotions at once, and show the music track playing.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/per_engine.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/ui/text.h"
#include "foundation/currency.h"
#include "ui/hud/menu/menu_body.h"

namespace UI::Menu {

class Menu;

class MenuBodyCheats : public MenuBody {
  ENGINE_TYPE(MenuBodyCheats, MenuBody)

 public:
  /// The rate-us window, shown even when it would otherwise be skipped (force).
  inline static engine::PerEngineHook<void(bool force)> ShowRateUs;

  engine::Ref<engine::ui::Text> activeSongText;

  template <class V>
  void Fields(V& v) {
    MenuBody::Fields(v);
    v("activeSongText", activeSongText);
  }
  // The template's buttons call these by name.
  static void Describe(engine::TypeBuilder<MenuBodyCheats>& t) {
    t.Method("AddSteps", &MenuBodyCheats::AddSteps);
    t.Method("GetOfflineIncome", &MenuBodyCheats::GetOfflineIncome);
    t.Method("AddMoneySoft", &MenuBodyCheats::AddMoneySoft);
    t.Method("AddMoneyHard", &MenuBodyCheats::AddMoneyHard);
    t.Method("SubMoneySoft", &MenuBodyCheats::SubMoneySoft);
    t.Method("SubMoneyHard", &MenuBodyCheats::SubMoneyHard);
    t.Method("OwnAllBuildings", &MenuBodyCheats::OwnAllBuildings);
    t.Method("ResetBoostsAdsCooldown", &MenuBodyCheats::ResetBoostsAdsCooldown);
    t.Method("RemoveTemporalBoosts", &MenuBodyCheats::RemoveTemporalBoosts);
    t.Method("DeleteProgressLocal", &MenuBodyCheats::DeleteProgressLocal);
    t.Method("DeleteProgressRemote", &MenuBodyCheats::DeleteProgressRemote);
    t.Method("ResetHeaderBar", &MenuBodyCheats::ResetHeaderBar);
    t.Method("ShowRateUs", &MenuBodyCheats::ShowRateUsForced);
    t.Method("AlmostFinalizeShopPromos", &MenuBodyCheats::AlmostFinalizeShopPromos);
    t.Method("Vibrate", &MenuBodyCheats::Vibrate);
    t.Method("PrevSong", &MenuBodyCheats::PrevSong);
    t.Method("NextSong", &MenuBodyCheats::NextSong);
  }

  /// Adds the Cheats section (this body's template) after the menu's own sections.
  static void AddSection(Menu& menu);

  void Refill(Gameplay::Building*) override {}
  void OnEnable() override;

  const std::string& BuildingName() const;

  void UpdateView();
  void AddSteps(int32_t count);
  void GetOfflineIncome();
  void AddMoney(Common::Currency currency);
  void AddMoneySoft() { AddMoney(Common::Currency::Soft); }
  void AddMoneyHard() { AddMoney(Common::Currency::Hard); }
  void SubMoney(Common::Currency currency);
  void SubMoneySoft() { SubMoney(Common::Currency::Soft); }
  void SubMoneyHard() { SubMoney(Common::Currency::Hard); }
  void OwnAllBuildings();
  void ResetBoostsAdsCooldown();
  void RemoveTemporalBoosts();
  void DeleteProgressLocal();
  void DeleteProgressRemote();
  void ResetHeaderBar();
  void ShowRateUsForced() {
    if (ShowRateUs) ShowRateUs(true);
  }
  void AlmostFinalizeShopPromos();
  void Vibrate(float power);
  void PrevSong();
  void NextSong();
};

}  // namespace UI::Menu
