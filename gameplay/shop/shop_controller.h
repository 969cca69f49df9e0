// ShopController: the catalogue of products sold for real money (the asset at
// Gameplay/ShopController). Each product grants its boosts when a purchase of it completes and
// may be promoted for a limited time from a start kept in the preferences. The catalogue counts
// as initialised once the platform's product store is.
//
// A completed purchase is granted at once: its boosts are activated with the pledge Real, the
// transaction is recorded in the saved game with the grant and the local save is written, and
// only then is the transaction confirmed to the store. A transaction the saved game already
// records is confirmed without a second grant, so a purchase delivered again (after a crash,
// or twice in one run) is granted exactly once; the record stays until a start's deliveries no
// longer hold it. The result windows only show what was granted.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/content/boosts/boost.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/template.h"
#include "engine/core/type_registration.h"
#include "engine/graphics/sprite.h"
#include "engine/platform/store_purchase.h"
#include "foundation/events/typed_event.h"
#include "foundation/init/i_init_indicator.h"
#include "foundation/singletons/singleton_scriptable_object.h"

namespace engine {
class ProductStore;
}

namespace Gameplay {

class ShopController
    : public Tolvenex::Helpers::Singletons::SingletonScriptableObject<ShopController>,
      public Common::IInitIndicator {
  ENGINE_TYPE(ShopController,
              Tolvenex::Helpers::Singletons::SingletonScriptableObject<ShopController>)
 public:
  /// One catalogue entry.
  class ProductEntity {
   public:
    engine::Ref<engine::Template> offerModalTemplate;
    engine::Ref<engine::Sprite> icon;
    std::string id;
    std::vector<engine::Ref<Data::Boosts::Boost>> content;
    float promoDuration = std::numeric_limits<float>::infinity();

    template <class V>
    void Fields(V& v) {
      v("offerModalTemplate", offerModalTemplate);
      v("icon", icon);
      v("id", id);
      v("content", content);
      v("promoDuration", promoDuration);
    }

    static constexpr std::string_view promoStartTimeKey = "ShopController::PromoStartTime_";
    static constexpr double neverStarted = 2147483647.0;
    static constexpr double finished = -1.0;

    const std::string& Id() const { return id; }
    engine::Sprite* Icon() const { return icon.Get(); }
    const std::vector<engine::Ref<Data::Boosts::Boost>>& Content() const { return content; }
    engine::Template* OfferModalTemplate() const { return offerModalTemplate.Get(); }
    float PromoDuration() const { return promoDuration; }

    /// The stored start; 2147483647 when never started, -1 when finished.
    double PromoStartTime() const;
    /// Stores the whole seconds of `value` and raises the controller's OnPromo.
    void SetPromoStartTime(double value);
    double PromoFinishTime() const { return PromoStartTime() + static_cast<double>(promoDuration); }
    /// The synchronised time plus the 0.1 s look-ahead.
    static double NearFuture();
    /// Never for a finished promotion (-1), whatever the duration.
    bool IsPromoting() const;
    /// Always for a finished promotion (-1), whatever the duration.
    bool IsPromoFinished() const;
    void StartPromo();
    void FinishPromo() { SetPromoStartTime(finished); }
  };

  /// The bought-boost result window, once per boost of a granted product, after the grant.
  inline static std::function<void(const ProductEntity& product, Data::Boosts::Boost& boost)>
      ShowPurchaseResultModal;
  /// Game analytics: a granted product.
  inline static std::function<void(const ProductEntity& product, bool isRestoration)> LogIAP;

  Tolvenex::Helpers::Events::TypedEvent<const ProductEntity&> OnPurchased;
  Tolvenex::Helpers::Events::TypedEvent<const ProductEntity&> OnPromo;
  std::vector<ProductEntity> iapInfos;

  template <class V>
  void Fields(V& v) {
    v("iapInfos", iapInfos);
  }

  engine::Event& OnInitialized() override { return onInitialized_; }
  /// Rebuilds the lookup by identifier.
  void OnEnable() override;

  /// Once per run: initialises the product store with the catalogue's ids and follows its
  /// purchases; reports initialised when the store is ready. Without a store it logs an error.
  void Init();
  const std::vector<ProductEntity>& ProductEntities() const { return iapInfos; }
  bool TryGet(std::string_view productId, const ProductEntity*& iapInfo) const;
  /// The store's localised price of the product; false when the store does not sell it.
  bool TryGetPrice(std::string_view productId, std::string& localizedPrice) const;
  /// Asks the store to sell the product; false when no purchase could start.
  bool Purchase(std::string_view productId);
  /// Grants a completed purchase of a catalogue product (see the header).
  void ProcessPurchase(const engine::StorePurchase& purchase);

 private:
  engine::Event onInitialized_;
  void DropUndelivered();

  bool initStarted_ = false;
  /// Transactions the store delivered since it was initialised.
  std::set<std::string, std::less<>> delivered_;
  std::map<std::string, size_t, std::less<>> namedIapInfos_;
};

}  // namespace Gameplay
