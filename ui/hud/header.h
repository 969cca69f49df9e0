// Header: the top bar of the game screen: the soft currency, hard currency and star counters
// with their shortcuts, and the places where flying rewards of each currency land. The
// shortcuts work only while no modal window is open. The windows and the menu tab they open
// live in higher layers, which connect the hooks below.
#pragma once

#include <functional>

#include "engine/animation/animation.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/ui/rect_transform.h"
#include "foundation/pledge.h"

namespace UI {

class Header : public engine::Behaviour {
  ENGINE_TYPE(Header, engine::Behaviour)

 public:
  engine::Ref<engine::ui::RectTransform> placeSoft;
  engine::Ref<engine::ui::RectTransform> placeHard;
  engine::Ref<engine::ui::RectTransform> placeStar;
  engine::Ref<engine::Animation> shakerSoft;
  engine::Ref<engine::Animation> shakerSoftFlow;

  template <class V>
  void Fields(V& v) {
    engine::Behaviour::Fields(v);
    v("placeSoft", placeSoft);
    v("placeHard", placeHard);
    v("placeStar", placeStar);
    v("shakerSoft", shakerSoft);
    v("shakerSoftFlow", shakerSoftFlow);
  }
  static void Describe(engine::TypeBuilder<Header>& t) {
    t.Method("ShowSettings", &Header::ShowSettings);
    t.Method("OnClickSoft", &Header::OnClickSoft);
    t.Method("OnClickHard", &Header::OnClickHard);
    t.Method("OnClickStar", &Header::OnClickStar);
  }

  /// Whether a modal window is open (the modal stack is not empty).
  inline static std::function<bool()> IsModalOpen;
  /// Selects the menu's Shop tab.
  inline static std::function<void()> SelectShopTab;
  /// Opens the settings window.
  inline static std::function<void()> ShowSettingsModal;
  /// Opens the decoration window.
  inline static std::function<void()> ShowDecorModal;

  /// Where flying rewards of the pledge land: the star, hard or soft place, the header itself
  /// for any other pledge.
  engine::ui::RectTransform* GetPlace(Common::Pledge pledge);
  void ShakeSoftFlow();
  void ShowSettings();
  void OnClickSoft();
  void OnClickHard();
  void OnClickStar();

 private:
  static bool AnyModalOpen() { return IsModalOpen && IsModalOpen(); }
};

}  // namespace UI
