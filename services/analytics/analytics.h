// Analytics: turns game events into analytics events and user properties, sent
// through the SDK facade; a few counters go straight to the product-analytics
// client. It keeps its counters in the stored preferences, refreshes one group
// of user properties a second in a fixed rotation, and offers the static
// reporting operations the rest of the game calls.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/progress/progress.h"
#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "engine/core/type_registration.h"
#include "foundation/currency.h"
#include "foundation/events/typed_event.h"
#include "gameplay/shop/shop_controller.h"
#include "sdk/i_tolvenex.h"

namespace Utils {

class Analytics : public engine::Behaviour {
  ENGINE_TYPE(Analytics, engine::Behaviour)
 public:
  enum class ElementEvent : int32_t { None = 0, element_started = 1, element_finished = 2 };

  static constexpr std::string_view paramUpgradesCount = "upgrades_bought_overall";
  static constexpr std::string_view paramUpgradesCountSinceEvent = "upgrades_bought_increment";
  static constexpr std::string_view paramBuildCount = "blocks_built_overall";
  static constexpr std::string_view paramBuildCountSinceEvent = "blocks_built_increment";

  /// Raised after "app_start", an element event, a completed rewarded advert
  /// and a purchase.
  inline static engine::Event OnEventLogged;

  // What the UI raises for analytics: the menu's busy switch (a held buy
  // button) and tab selection, a special offer's button clicked with its
  // product, and the tutorial's state.
  inline static Tolvenex::Helpers::Events::TypedEvent<bool> OnUIBusy;
  inline static Tolvenex::Helpers::Events::TypedEvent<int32_t> OnTabSelected;
  inline static Tolvenex::Helpers::Events::TypedEvent<const std::string&> OnOfferClicked;
  /// Whether the tutorial's last scenario is finalised, `onFinalized` called
  /// when it is later; unset while there is no tutorial.
  inline static std::function<bool(std::function<void()> onFinalized)> WatchTutorial;
  static constexpr int32_t shopTab = 2;
  /// The product-analytics adapter's parameters for the next advert-impression revenue event;
  /// the SDK connects it.
  inline static std::function<void(const Tolvenex::Properties&)> SetImpressionEventDataParameters;

  // Static reporting for the rest of the game.
  static void IncAdsFor(const std::string& place);
  static void LogAdsRequested(const std::string& place);
  static void LogAdsRewardedSuccess();
  static void LogHardSpend(const std::string& place, const std::string& item, int32_t price);
  static void LogHardEarning(const std::string& item, int32_t amount);
  static void LogIAP(const Gameplay::ShopController::ProductEntity& product, bool isRestoration);
  static void SumPlayerPref(const std::string& key, int32_t amount);
  static int32_t IAPsCount();
  static void SetIAPsCount(int32_t value);
  static int32_t AdRewardedCount();
  static int32_t SessionsCount();
  static void SetSessionsCount(int32_t value);
  static int32_t InstallTime();
  static void SetInstallTime(int32_t value);
  static int32_t IncStatistic(std::string_view name);
  static int32_t ResetStatistic(std::string_view name);
  static bool UpdateMoneyMax(Common::Currency currency, double& amount);
  static double GetMoneyMax(Common::Currency currency);

  void Start() override;

  // The handlers, public for the rotation's tests.
  void CheckSession();
  void CheckTutorial();
  void OnElementStepChanged(const std::string& buildingName, Data::Element* element, int32_t step);
  void OnUpgraded(const std::string& entity, int32_t level);
  void ResetEventBasedProperties();
  void OnOwnedBuildingsChanged(const std::vector<std::string>& names);
  void OnProgressStatesChanged(const std::vector<std::shared_ptr<Data::progress::State>>& states);
  void OnIncrementIncome();
  void OnAnyHoldableButtonHolded(bool holded);
  void OnGameplayInnapOfferClicked(const std::string& productId);
  void OnTabSelectedHandler(int32_t tab);
  /// One step of the rotation; false when the rotation starts over at the first
  /// group.
  bool RefreshGroup(int32_t group);

 private:
  engine::Routine StartUp();
  void Subscribe();
  float absoluteProgress_ = 0.0f;
  int32_t progressStateSourcesCount_ = 0;
  double holdStartTime_ = std::numeric_limits<double>::max();
};

}  // namespace Utils
