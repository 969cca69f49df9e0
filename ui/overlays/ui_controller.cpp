#include "ui/overlays/ui_controller.h"

#include <string>

#include "data/content/buildings.h"
#include "data/progress/progress.h"
#include "engine/io/prefs.h"
#include "engine/io/storage.h"
#include "engine/math/vector3.h"
#include "foundation/events/extensions_event.h"
#include "foundation/extensions.h"
#include "foundation/sync_time.h"
#include "gameplay/boosts/boosts_controller.h"
#include "gameplay/controller_steps.h"
#include "gameplay/income/income_controller.h"
#include "gameplay/shop/shop_controller.h"
#include "gameplay/world/building.h"
#include "gameplay/world/building_finalization.h"
#include "gameplay/world/gameplay_camera.h"
#include "gameplay/world/gameplay_controller.h"
#include "gameplay/world/obscure_controller.h"
#include "services/ads/ads_wrapper.h"
#include "services/analytics/analytics.h"
#include "ui/hud/boosts/shop_boost_button.h"
#include "ui/hud/indicators/building_progress_indicator.h"
#include "ui/hud/menu/menu.h"
#include "ui/hud/menu/menu_body_cheats.h"
#include "ui/hud/menu/menu_body_collection.h"
#include "ui/hud/menu/menu_body_elements.h"
#include "ui/hud/swarm.h"
#include "ui/hud/widgets/offline_warning_indicator.h"
#include "ui/overlays/modals/bonus_modal.h"
#include "ui/overlays/modals/bonus_new_building_modal.h"
#include "ui/overlays/modals/bonus_offline_income_modal.h"
#include "ui/overlays/modals/boost_modal.h"
#include "ui/overlays/modals/boost_roulette_modal.h"
#include "ui/overlays/modals/decor_modal.h"
#include "ui/overlays/modals/discord_promotion_modal.h"
#include "ui/overlays/modals/inapp_boost_purchase_result_modal.h"
#include "ui/overlays/modals/message_modal.h"
#include "ui/overlays/modals/modals.h"
#include "ui/overlays/modals/progress_conflict_modal.h"
#include "ui/overlays/modals/rate_us_modal.h"
#include "ui/overlays/modals/settings_modal.h"
#include "ui/overlays/modals/shop_modal.h"
#include "ui/overlays/offers/gameplay_offer_button.h"
#include "ui/overlays/tutorial/tutorial.h"

ENGINE_REGISTER_TYPE(UI::UIController, "UI.UIController")

namespace UI {

namespace {

using Tolvenex::Helpers::Extensions::ExtensionsEvent;

void InitUIController(Gameplay::GameplayController& gameplay) {
  if (UIController* controller = UIController::IsInstanced() ? UIController::Instance() : nullptr)
    controller->Init(&gameplay, Gameplay::IncomeController::Instance(), Data::Progress::Instance());
}

const Gameplay::ControllerSteps::Registrar kUIController({8, "UIController", InitUIController});

std::string ErrorName(Data::Progress::ErrorType error) {
  switch (error) {
    case Data::Progress::ErrorType::DiskFull:
      return "DiskFull";
    case Data::Progress::ErrorType::NewerVersion:
      return "NewerVersion";
    case Data::Progress::ErrorType::Unknown:
      break;
  }
  return "Unknown";
}

}  // namespace

void UIController::Awake() {
  SingletonBehaviour<UIController>::Awake();
  ConnectHooks();
}

void UIController::Start() {
  SetShowAfterInitObjects(false);
}

void UIController::Init(Gameplay::GameplayController* gameplay, Gameplay::IncomeController* income,
                        Data::Progress* progress) {
  ConnectOfflineIncome(income);
  ConnectNewBuilding(progress);
  if (progress)
    progress->OnNewBuildingOwned.AddListener(
        *this, [this](const std::string&) { ShowDiscordChannelModal(); });
  ConnectBuildingFinalization(gameplay);
  if (progress)
    ExtensionsEvent::AddListener<const Modals::ProgressConflictModal::States&>(
        &progress->OnStatesChanged, *this,
        [](const Modals::ProgressConflictModal::States& states) {
          Modals::ProgressConflictModal::ShowOrHide(states);
        },
        progress->States());
  ConnectObscureToggle();
  if (gameplay)
    gameplay->OnInitialized().AddListener(*this, [this] { SetShowAfterInitObjects(true); });
  if (progress) {
    progress->OnError.AddListener(
        *this, [this](Data::Progress::ErrorType error) { ShowWarningModal(error); });
    ExtensionsEvent::AddListener<const Data::Progress::Boosts&>(
        &progress->OnTemporalBoostsChanged, *this,
        [this](const Data::Progress::Boosts& boosts) { OnTemporalBoostsChanged(boosts); },
        progress->TemporalBoosts());
  }
  if (Tutorial::IsInstanced()) Tutorial::Instance()->Init();
  if (progress)
    progress->OnNewBuildingOwned.AddListener(*this,
                                             [this](const std::string&) { UpdateAdsPolitics(); });
  if (Utils::AdsWrapper* ads = Utils::AdsWrapper::Instance())
    ads->OnRewardedVideoSuccess.AddListener(*this, [this] { UpdateAdsPolitics(); });
  if (Gameplay::ShopController* shop = Gameplay::ShopController::Instance())
    shop->OnPurchased.AddListener(
        *this, [this](const Gameplay::ShopController::ProductEntity&) { UpdateAdsPolitics(); });
  UpdateAdsPolitics();
  SpecialOffers::GameplayOfferButton::OnClicked.AddListener(
      *this, [](SpecialOffers::GameplayOfferButton* button) {
        if (button && button->AttachedProduct())
          Utils::Analytics::OnOfferClicked.Invoke(button->AttachedProduct()->Id());
      });
}

void UIController::ConnectOfflineIncome(Gameplay::IncomeController* income) {
  if (!income) return;
  // An income computed earlier in the start-up (the clock may already be synchronised) is
  // waiting as well.
  ExtensionsEvent::AddListener<Gameplay::IncomeController::OfflineIncomeInfo>(
      &income->OnOfflineIncomeChanged, *this,
      [](Gameplay::IncomeController::OfflineIncomeInfo info) {
        Modals::BonusOfflineIncomeModal::Show(info);
      },
      income->OfflineIncome());
}

void UIController::ConnectNewBuilding(Data::Progress* progress) {
  if (!progress) return;
  progress->OnNewBuildingOwned.AddListener(
      *this, [](const std::string& name) { Modals::BonusNewBuildingModal::Show(name); });
}

void UIController::ConnectBuildingFinalization(Gameplay::GameplayController* gameplay) {
  Gameplay::Building::OnComplete.AddListener(
      *this, [this](Gameplay::Building* building) { ShowBuildingFinalization(building); });
  Gameplay::Building* current = gameplay ? gameplay->CurrentBuilding() : nullptr;
  if (current && current->IsComplete()) ShowBuildingFinalization(current);
}

void UIController::ConnectObscureToggle() {
  engine::ui::Toggle* toggle = obscureToggle.Get();
  if (!toggle) return;
  const engine::Ref<engine::ui::Toggle> held(toggle);
  if (Gameplay::ObscureController* obscure = Gameplay::ObscureController::Instance())
    obscure->OnLookThroughChanged.AddListener(*this, [held](bool value) {
      if (engine::ui::Toggle* shown = held.Get()) shown->SetIsOn(value);
    });
  // Through both values, so the toggle's look follows whatever state it started in.
  const bool lookThrough = Gameplay::ObscureController::LookThrough();
  toggle->SetIsOn(!lookThrough);
  toggle->SetIsOn(lookThrough);
  toggle->onValueChanged().AddListener(*this, [this](bool value) { SetObscureLookThrough(value); });
}

void UIController::UpdateAdsPolitics() {
  Utils::AdsWrapper* ads = Utils::AdsWrapper::Instance();
  if (!ads) return;
  const Data::Progress* progress = Data::Progress::Instance();
  const size_t owned = progress ? progress->OwnedBuildings().size() : 0;
  ads->SetIsInterstitialAllowed(owned >= static_cast<size_t>(minOwnedBuildingsForInterstitials) &&
                                Utils::Analytics::IAPsCount() == 0 &&
                                Utils::AdsWrapper::RewardedVideoStarveDuration() >=
                                    rewardedVideoQuietDuration &&
                                !isAdsFullyDisabled);
}

void UIController::ShowWarningModal(Data::Progress::ErrorType error) {
  Modals::MessageModal::Show("Message_" + ErrorName(error));
}

void UIController::SetObscureLookThrough(bool value) {
  if (Gameplay::ObscureController* obscure = Gameplay::ObscureController::Instance())
    obscure->SetLookThrough(value);
}

void UIController::ShowBuildingFinalization(Gameplay::Building* building) {
  if (Gameplay::BuildingFinalization* finale = Gameplay::BuildingFinalization::Instance())
    finale->Init(building);
}

void UIController::SetShowAfterInitObjects(bool show) {
  const engine::Vector3 scale = show ? engine::Vector3::one : engine::Vector3::zero;
  for (const auto& object : showAfterInitObjects)
    if (engine::Transform* shown = object.Get()) shown->localScale = scale;
}

void UIController::OnTemporalBoostsChanged(const Data::Progress::Boosts& boosts) {
  const double now = Common::SyncTime::SyncedTime();
  isAdsFullyDisabled = false;
  for (const Data::Progress::TemporalBoostInfo& boost : boosts)
    if (boost.type == Data::Boosts::BoostType::RemoveAds && boost.IsActive(now))
      isAdsFullyDisabled = true;
}

Header* UIController::CurrentHeader() {
  return IsInstanced() ? Instance()->header.Get() : nullptr;
}

void UIController::ShowDecorModal() {
  Gameplay::GameplayCamera* camera =
      Gameplay::GameplayCamera::IsInstanced() ? Gameplay::GameplayCamera::Instance() : nullptr;
  if (Gameplay::Building* focused = camera ? camera->FocusedBuilding() : nullptr)
    Modals::DecorModal::Show(*focused);
}

int32_t UIController::TotalDiscordPromotionsCount() {
  return engine::Storage::Prefs().GetInt(keyDiscordPromotionsCount, 0);
}

void UIController::ShowDiscordChannelModal() {
  const Data::Progress* progress = Data::Progress::Instance();
  const auto owned = progress ? static_cast<int32_t>(progress->OwnedBuildings().size()) : 0;
  if (owned < minOwnedBuildingsCountForPromotion) return;
  const int32_t shown = TotalDiscordPromotionsCount();
  if (shown >= allowedCountOfDicordPromotions) return;
  Modals::DiscordPromotionModal::Show();
  engine::Storage::Prefs().SetInt(keyDiscordPromotionsCount, shown + 1);
}

void UIController::ConnectHooks() {
  Swarm::GetHeader = &UIController::CurrentHeader;
  Header::IsModalOpen = [] { return Modals::Modals::Count() > 0; };
  Header::SelectShopTab = [] {
    engine::GameObject* menu = IsInstanced() ? Instance()->menu.Get() : nullptr;
    if (auto* bottom = menu ? menu->GetComponent<Menu::Menu>() : nullptr)
      bottom->SelectTab(Menu::TabType::Shop);
  };
  Boosts::ShopBoostButton::ShowHardNotEnough = [] { Modals::MessageModal::ShowHardNotEnough(); };
  OfflineWarningIndicator::ShowOfflineBonusModal = [] { Modals::BonusOfflineIncomeModal::Show(); };
  Header::ShowDecorModal = [] {
    if (IsInstanced()) Instance()->ShowDecorModal();
  };
  Header::ShowSettingsModal = [] { Modals::SettingsModal::Show(); };
  Indicators::BuildingProgressIndicator::ShowDecorModal = [](Gameplay::Building& building) {
    Modals::DecorModal::Show(building);
  };
  Utils::AdsWrapper::ShowMessage = [](const std::string& messageId) {
    Modals::MessageModal::Show(messageId);
  };
  Gameplay::BoostsController::SpawnSwarm =
      [](Common::Pledge pledge, const Gameplay::BoostsController::SwarmRequest& request) {
        if (Swarm* swarm = Swarm::Instance())
          swarm->Spawn(pledge,
                       Swarm::Description(request.positionNormalized, std::nullopt, std::nullopt,
                                          std::nullopt, request.amount, request.big));
      };
  Gameplay::BoostsController::ShowBoostModal = [](Data::Boosts::Boost& boost,
                                                  Common::Pledge cause) {
    Modals::BoostModal::Show(boost, cause);
  };
  Gameplay::BoostsController::ShowRouletteModal = [](Data::Boosts::Roulette& roulette,
                                                     Common::Pledge cause) {
    Modals::BoostRouletteModal::Show(roulette, cause);
  };
  Gameplay::ShopController::ShowPurchaseResultModal =
      [](const Gameplay::ShopController::ProductEntity& product, Data::Boosts::Boost& boost) {
        Modals::InappBoostPurchaseResultModal::Show(product, boost);
      };
  UI::Menu::MenuBodyRowElement::SpawnRewardSwarm = [](engine::Vector2 at, Common::Currency currency,
                                                      int32_t amount) {
    if (Swarm* swarm = Swarm::Instance())
      swarm->Spawn(Common::CurrencyExtansions::ToPledge(currency),
                   Swarm::Description(std::nullopt, at, std::nullopt, std::nullopt, amount));
  };
  UI::Menu::MenuItemBuilding::ShowMessage = [](const std::string& titleKey) {
    Modals::MessageModal::Show(titleKey, "");
  };
  UI::Menu::MenuItemBuilding::ShowShopHardModal = [] {
    Modals::ShopModal::Show(Modals::ShopModal::Section::MoneyHard);
  };
  UI::Menu::MenuItemBuilding::ShowDecorModal = [](const std::string& buildingName) {
    const Data::Buildings* buildings = Data::Buildings::Instance();
    if (const Data::Buildings::BuildingInfo* info =
            buildings ? (*buildings)[buildingName] : nullptr)
      Modals::DecorModal::Show(*info);
  };
  UI::Menu::MenuBodyCheats::ShowRateUs = [](bool force) { Modals::RateUsModal::Show(force); };
  Modals::BonusModals::ShowRateUs = [] { Modals::RateUsModal::Show(false); };
}

}  // namespace UI
