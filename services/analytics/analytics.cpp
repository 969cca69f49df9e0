#include "services/analytics/analytics.h"

#include <algorithm>
#include <cmath>

#include "data/content/buildings.h"
#include "data/user/user_controller.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/io/prefs.h"
#include "engine/io/storage.h"
#include "engine/log/log.h"
#include "engine/platform/product_analytics_client.h"
#include "foundation/extensions.h"
#include "foundation/frame_rate_statistics.h"
#include "foundation/init/init_framework.h"
#include "foundation/sync_time.h"
#include "gameplay/income/income_controller.h"
#include "gameplay/world/building.h"
#include "gameplay/world/gameplay_controller.h"
#include "services/audio/audio_controller.h"
#include "services/audio/sound_behaviours.h"
#include "services/haptics/vibrator.h"
#include "services/notifications/notifications_controller.h"
#include "services/sdk_facade.h"

ENGINE_REGISTER_TYPE(Utils::Analytics, "Utils.Analytics")

namespace Utils {

namespace {

engine::Prefs& Prefs() {
  return engine::Storage::Prefs();
}
Tolvenex::ITolvenex& Facade() {
  return Services::Sdk();
}

std::string CurrencyName(Common::Currency currency) {
  return currency == Common::Currency::Hard ? "Hard" : "Soft";
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

int32_t DeviceSeconds() {
  return static_cast<int32_t>(std::floor(Common::SyncTime::DeviceTime()));
}

Data::Progress* ProgressOrNull() {
  return Data::Progress::IsInstanced() ? Data::Progress::Instance() : nullptr;
}

}  // namespace

void Analytics::IncAdsFor(const std::string& place) {
  const std::string key = place + "_ads";
  const int32_t count = Prefs().GetInt(key, 0) + 1;
  Prefs().SetInt(key, count);
  Facade().SetUserProperty(key, count);
}

void Analytics::LogAdsRequested(const std::string& place) {
  if (SetImpressionEventDataParameters) SetImpressionEventDataParameters({{"place", place}});
}

void Analytics::LogAdsRewardedSuccess() {
  const int32_t count = AdRewardedCount() + 1;
  Prefs().SetInt("AdRewardedCount", count);
  Facade().SetUserProperty("ad_rewarded_count", count);
  OnEventLogged.Invoke();
}

void Analytics::SumPlayerPref(const std::string& key, int32_t amount) {
  const int32_t total = Prefs().GetInt(key, 0) + std::max(amount, 0);
  Prefs().SetInt(key, total);
  Facade().SetUserProperty(key, total);
}

void Analytics::LogHardSpend(const std::string& place, const std::string& item, int32_t price) {
  SumPlayerPref("hard_spend_" + place, 1);
  SumPlayerPref("hard_spend_total", price);
  Facade().SendEvent("hard_spend", {{"place", place}, {"item", item}, {"price", price}}, {});
}

void Analytics::LogHardEarning(const std::string& item, int32_t amount) {
  SumPlayerPref("hard_earned_total", amount);
  Facade().SendEvent("hard_earn", {{"item", item}, {"amount", amount}}, {});
}

void Analytics::LogIAP(const Gameplay::ShopController::ProductEntity& product, bool) {
  Tolvenex::PurchasedProduct purchased;
  purchased.id = product.Id();
  Facade().ImpressionLevelTrackPurchase(purchased);
  Facade().SendEventPurchaseReceived(purchased);
  SetIAPsCount(IAPsCount() + 1);
  OnEventLogged.Invoke();
}

int32_t Analytics::IAPsCount() {
  return Prefs().GetInt("IAPsCount", 0);
}
void Analytics::SetIAPsCount(int32_t value) {
  Prefs().SetInt("IAPsCount", value);
  Facade().SetUserProperty("iaps_count", value);
}
int32_t Analytics::AdRewardedCount() {
  return Prefs().GetInt("AdRewardedCount", 0);
}
int32_t Analytics::SessionsCount() {
  return Prefs().GetInt("SessionsCount", 0);
}
void Analytics::SetSessionsCount(int32_t value) {
  Prefs().SetInt("SessionsCount", value);
}
int32_t Analytics::InstallTime() {
  return Prefs().GetInt("InstallTime", 0);
}
void Analytics::SetInstallTime(int32_t value) {
  Prefs().SetInt("InstallTime", value);
}

int32_t Analytics::IncStatistic(std::string_view name) {
  const std::string key = "Stat_" + std::string(name);
  const int32_t value = Prefs().GetInt(key, 0) + 1;
  Prefs().SetInt(key, value);
  return value;
}

int32_t Analytics::ResetStatistic(std::string_view name) {
  Prefs().DeleteKey("Stat_" + std::string(name));
  return 0;
}

bool Analytics::UpdateMoneyMax(Common::Currency currency, double& amount) {
  const std::string key = "Money" + CurrencyName(currency) + "Max";
  const float x = Common::Extensions::FitToFloat(amount);
  if (!(x > Prefs().GetFloat(key, 0.0f))) return false;
  Prefs().SetFloat(key, x);
  amount = Common::Extensions::FitToDouble(x);
  return true;
}

double Analytics::GetMoneyMax(Common::Currency currency) {
  return Common::Extensions::FitToDouble(
      Prefs().GetFloat("Money" + CurrencyName(currency) + "Max", 0.0f));
}

void Analytics::Start() {
  engine::Engine::Current()->scenes().DontDestroyOnLoad(gameObject());
  StartCoroutine(StartUp());
}

engine::Routine Analytics::StartUp() {
  auto ready = [] {
    return Gameplay::GameplayController::IsInstanced() &&
           Common::InitFramework::IsInitialized(*Gameplay::GameplayController::Instance());
  };
  co_await engine::WaitUntil(ready);
  co_await engine::WaitForSeconds(1.0f);
  Subscribe();
  CheckSession();
  CheckTutorial();
  if (const auto referrer = Facade().GetReferrer())
    Facade().SetUserProperty("install_source", *referrer);
  if (User::UserController::IsInstanced())
    User::UserController::Instance()->OnUserInfoAvailabled.AddListener(
        *this, [](const User::IUserInfo& info) {
          if (const auto id = info.Id()) Facade().SetUserProperty("server_user_id", *id);
        });
  if (Data::Progress* progress = ProgressOrNull()) {
    progress->OnStatesChanged.AddListener(
        *this, [this](const std::vector<std::shared_ptr<Data::progress::State>>& states) {
          OnProgressStatesChanged(states);
        });
    OnProgressStatesChanged(progress->States());
  }
  for (;;) {
    for (int32_t group = 1; group <= 6; ++group) {
      const bool more = RefreshGroup(group);
      co_await engine::WaitForSeconds(1.0f);
      if (!more) break;
    }
  }
}

void Analytics::Subscribe() {
  OnEventLogged.AddListener(*this, [this] { ResetEventBasedProperties(); });
  if (Data::Progress* progress = ProgressOrNull()) {
    progress->OnElementStepChanged.AddListener(
        *this, [this](const std::string& name, Data::Element* element, int32_t step) {
          OnElementStepChanged(name, element, step);
        });
    progress->OnMoneySoftIncrementLevelChanged.AddListener(
        *this, [this](int32_t level) { OnUpgraded("tap", level); });
    progress->OnBankTimeLevelChanged.AddListener(
        *this, [this](int32_t level) { OnUpgraded("bank", level); });
    progress->OnOwnedBuildingsChanged.AddListener(
        *this, [this](const std::vector<std::string>& names) { OnOwnedBuildingsChanged(names); });
  }
  if (Gameplay::IncomeController::IsInstanced())
    Gameplay::IncomeController::Instance()->OnIncrementIncome.AddListener(
        *this, [this] { OnIncrementIncome(); });
  OnUIBusy.AddListener(*this, [this](bool busy) { OnAnyHoldableButtonHolded(busy); });
  OnTabSelected.AddListener(*this, [this](int32_t tab) { OnTabSelectedHandler(tab); });
  OnOfferClicked.AddListener(
      *this, [this](const std::string& productId) { OnGameplayInnapOfferClicked(productId); });
}

void Analytics::CheckSession() {
  const int32_t n = SessionsCount() + 1;
  SetSessionsCount(n);
  Facade().SetUserProperty("sessions_count", n);
  Facade().SendEvent("app_start", {{"session", n}}, {});
  Facade().SetUserNew(n == 1);
  if (n == 1) {
    SetInstallTime(DeviceSeconds());
    SetIAPsCount(0);
    Facade().SetUserProperty("first_building_duration", int32_t{2147483647});
  }
  OnEventLogged.Invoke();
  engine::Log::Info("Session #" + std::to_string(n));
}

void Analytics::CheckTutorial() {
  if (!WatchTutorial) {
    Facade().SetUserProperty("tutorial_finished", false);
    return;
  }
  const bool finished = WatchTutorial([] { Facade().SetUserProperty("tutorial_finished", true); });
  Facade().SetUserProperty("tutorial_finished", finished);
}

void Analytics::OnElementStepChanged(const std::string& buildingName, Data::Element* element,
                                     int32_t step) {
  // The building's own counts when its scene is loaded, else its definition's.
  Gameplay::Building* building =
      Gameplay::GameplayController::IsInstanced()
          ? Gameplay::GameplayController::Instance()->GetBuilding(buildingName)
          : nullptr;
  const Data::Buildings::BuildingInfo* info =
      Data::Buildings::Instance() ? (*Data::Buildings::Instance())[buildingName] : nullptr;
  const Data::Buildings::BuildingInfo::ElementInfo* elementInfo = info ? (*info)[element] : nullptr;
  const int32_t stepsCount = building      ? building->GetStepsCount(element)
                             : elementInfo ? elementInfo->StepsCount()
                                           : -1;
  Data::Progress* progress = ProgressOrNull();
  const bool buildingComplete =
      building ? building->IsComplete()
               : info && progress && progress->GetBuildingStep(buildingName) >= info->StepsCount();
  ElementEvent kind = ElementEvent::None;
  if (step == 1)
    kind = ElementEvent::element_started;
  else if (step == stepsCount)
    kind = ElementEvent::element_finished;
  if (kind != ElementEvent::None) {
    const std::string name =
        kind == ElementEvent::element_started ? "element_started" : "element_finished";
    const std::string elementName = element ? element->name() : std::string();
    Facade().SendEvent(name, {{"element", elementName}, {"building", buildingName}}, {});
    engine::Log::Info(name + " " + elementName + " " + buildingName);
    if (kind == ElementEvent::element_finished) {
      engine::Log::Info("FB&AF element complete");
      Facade().SendEvent("fb_mobile_achievement_unlocked", Tolvenex::AnalyticsNetwork::Facebook);
      Facade().SendEvent("el_complete", Tolvenex::AnalyticsNetwork::AppsFlyer);
      if (buildingComplete) {
        Facade().SendEvent("building_complete", {{"building", buildingName}}, {});
        Facade().SendEvent("fb_mobile_search", Tolvenex::AnalyticsNetwork::Facebook);
        Facade().SendEvent("floor_complete", Tolvenex::AnalyticsNetwork::AppsFlyer);
        engine::Log::Info("building_complete " + buildingName);
      }
    }
    OnEventLogged.Invoke();
  }
  const int32_t overall = IncStatistic(paramBuildCount);
  const int32_t increment = IncStatistic(paramBuildCountSinceEvent);
  Facade().SetUserProperties({{std::string(paramBuildCount), overall},
                              {std::string(paramBuildCountSinceEvent), increment}});
}

void Analytics::OnUpgraded(const std::string& entity, int32_t level) {
  const int32_t overall = IncStatistic(paramUpgradesCount);
  const int32_t increment = IncStatistic(paramUpgradesCountSinceEvent);
  Facade().SetUserProperties({{"upgrade_" + entity + "_level", level},
                              {std::string(paramUpgradesCount), overall},
                              {std::string(paramUpgradesCountSinceEvent), increment}});
}

void Analytics::ResetEventBasedProperties() {
  Facade().SetUserProperties(
      {{std::string(paramUpgradesCount), ResetStatistic(paramUpgradesCount)},
       {std::string(paramUpgradesCountSinceEvent), ResetStatistic(paramUpgradesCountSinceEvent)}});
}

void Analytics::OnOwnedBuildingsChanged(const std::vector<std::string>& names) {
  if (names.empty()) return;
  Facade().SendEvent("building_started",
                     {{"building", names.back()}, {"order", static_cast<int32_t>(names.size())}},
                     {});
  if (names.size() == 2)
    Facade().SetUserProperty("first_building_duration", DeviceSeconds() - InstallTime());
  engine::Log::Info("building_started " + names.back());
}

void Analytics::OnProgressStatesChanged(
    const std::vector<std::shared_ptr<Data::progress::State>>& states) {
  const auto count = static_cast<int32_t>(states.size());
  if (count > 1 && count > progressStateSourcesCount_) {
    Facade().SendEvent("progress_conflict", std::vector<Tolvenex::AnalyticsNetwork>{});
  } else if (count == 1 && count < progressStateSourcesCount_ && states[0]) {
    const bool remote = states[0]->Source() == Data::progress::StateSource::Remote;
    Facade().SendEvent("progress_resolved", {{"source", std::string(remote ? "Remote" : "Local")}},
                       {});
  }
  progressStateSourcesCount_ = count;
}

void Analytics::OnIncrementIncome() {
  if (auto* client = engine::ProductAnalyticsClient::Current())
    client->AddToUserProperty("taps_for_income_count", 1);
}

void Analytics::OnAnyHoldableButtonHolded(bool holded) {
  if (holded) {
    holdStartTime_ = engine::Time::realtimeSinceStartup();
    return;
  }
  // The press is used up here: a release the menu repeats without a new press
  // measures nothing.
  const double start = holdStartTime_;
  holdStartTime_ = std::numeric_limits<double>::max();
  const auto duration = static_cast<float>(engine::Time::realtimeSinceStartup() - start);
  if (!(duration > Prefs().GetFloat("button_hold_duration", 0.0f))) return;
  engine::Log::Info("button_hold_duration = " + std::to_string(duration));
  Prefs().SetFloat("button_hold_duration", duration);
  if (auto* client = engine::ProductAnalyticsClient::Current())
    client->SetUserProperty("button_hold_duration", duration);
}

void Analytics::OnGameplayInnapOfferClicked(const std::string& productId) {
  if (productId.empty()) return;
  const std::string key = "offer_" + productId + "_click";
  const int32_t count = Prefs().GetInt(key, 0) + 1;
  Prefs().SetInt(key, count);
  if (auto* client = engine::ProductAnalyticsClient::Current()) client->SetUserProperty(key, count);
}

void Analytics::OnTabSelectedHandler(int32_t tab) {
  if (tab != shopTab) return;
  const int32_t count = Prefs().GetInt("tab_shop_clicked", 0) + 1;
  Prefs().SetInt("tab_shop_clicked", count);
  if (auto* client = engine::ProductAnalyticsClient::Current())
    client->SetUserProperty("tab_shop_clicked", count);
}

bool Analytics::RefreshGroup(int32_t group) {
  Data::Progress* progress = ProgressOrNull();
  switch (group) {
    case 1:
    case 2: {
      const Common::Currency currency =
          group == 1 ? Common::Currency::Soft : Common::Currency::Hard;
      double money = progress ? progress->GetMoney(currency) : 0.0;
      if (UpdateMoneyMax(currency, money))
        Facade().SetUserProperty("money_" + Lower(CurrencyName(currency)),
                                 Common::Extensions::Rounded(money, 3));
      return true;
    }
    case 3: {
      if (!progress || progress->OwnedBuildings().empty()) return false;
      Gameplay::Building* newest =
          Gameplay::GameplayController::IsInstanced()
              ? Gameplay::GameplayController::Instance()->GetBuilding(progress->OwnedBuildingLast())
              : nullptr;
      if (!newest) return false;
      absoluteProgress_ =
          static_cast<float>(progress->OwnedBuildings().size() - 1) + newest->CompleteProgress();
      Facade().SetUserProperty("buildings_count", absoluteProgress_);
      return true;
    }
    case 4: {
      if (!Common::FrameRateStatistics::IsInstanced()) return true;
      const Common::FrameRateStatistics* fps = Common::FrameRateStatistics::Instance();
      int32_t value = 0;
      fps->GetMin(value);
      if (fps->FpsHistogramVolume() > 0) {
        Facade().SetUserProperty("fps_min", value);
        fps->GetMax(value);
        Facade().SetUserProperty("fps_max", value);
        fps->GetMode(value);
        Facade().SetUserProperty("fps_mode", value);
      }
      return true;
    }
    case 5:
      Facade().SetUserProperties({{"audio_sound", Audio::AudioController::SoundEnabled()},
                                  {"audio_music", Audio::AudioController::MusicEnabled()},
                                  {"device_volume", Audio::DeviceAudio::Volume()},
                                  {"notifications", NotificationsController::IsEnabled()},
                                  {"vibration", Vibrators::Vibrator::IsEnabled()}});
      return true;
    case 6: {
      const float p = absoluteProgress_ / static_cast<float>(SessionsCount() + 1);
      Facade().SetUserProperty("build_rate", p);
      Facade().SetUserProperty("build_rate_smoothed", p);
      const double s = p * std::clamp(absoluteProgress_ * 0.3f, 0.0f, 1.0f);
      const double h = std::max(0.0, (GetMoneyMax(Common::Currency::Hard) - 1500.0) / 500.0);
      const double i = std::max(0.0, (IAPsCount() - 1) / 2.5);
      Facade().SetUserProperty("chindex", s + h + i);
      return false;
    }
  }
  return false;
}

}  // namespace Utils
