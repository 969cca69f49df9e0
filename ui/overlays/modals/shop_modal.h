// ShopModal: the gem shop window, opened wherever gems are short. It lists the shop's boost
// offers and products (content) and closes as soon as one of its boost buttons is used or a
// product is granted. One at a time: opening it while it is open brings it to the top. It
// forgets itself as soon as it starts hiding, so the next opening makes a new one.
#pragma once

#include <cstdint>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "gameplay/shop/shop_controller.h"
#include "ui/overlays/modals/animated_modal.h"

namespace UI::Modals {

class ShopModal : public AnimatedModal<ShopModal> {
  ENGINE_TYPE(ShopModal, AnimatedModal<ShopModal>)

 public:
  enum class Section : int32_t { MoneyHard = 1 };

  template <class V>
  void Fields(V& v) {
    Modal::Fields(v);
  }

  static void Describe(engine::TypeBuilder<ShopModal>& t) { t.Method("Hide", &ShopModal::Hide); }

  /// Opens the window (or brings the open one to the top) at `section`.
  static ShopModal* Show(Section section);
  /// The open window; null when none or when it is hiding.
  static ShopModal* Instance() { return instance.Get(); }

  /// Closes the window when any of its boost buttons is used or a product is granted; each
  /// listener once, however often it runs. The section does not change the content.
  void Init(Section section);
  void OnPurchased(const Gameplay::ShopController::ProductEntity& product);

 protected:
  void OnWillHide() override;

 private:
  inline static engine::Ref<ShopModal> instance;
};

}  // namespace UI::Modals
