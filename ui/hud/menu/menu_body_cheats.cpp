#include "ui/hud/menu/menu_body_cheats.h"

#include <algorithm>
#include <random>
#include <vector>

#include "data/content/buildings.h"
#include "data/progress/progress.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/io/prefs.h"
#include "engine/io/storage.h"
#include "foundation/extensions.h"
#include "foundation/sync_time.h"
#include "gameplay/boosts/boosts_controller.h"
#include "gameplay/income/income_controller.h"
#include "gameplay/shop/shop_controller.h"
#include "gameplay/world/building.h"
#include "gameplay/world/gameplay_controller.h"
#include "services/audio/music_controller.h"
#include "services/haptics/vibrator.h"
#include "ui/hud/menu/menu.h"
#include "ui/hud/swarm.h"
#include "ui/hud/widgets/rect_transform_notch_adapter.h"

ENGINE_REGISTER_TYPE(UI::Menu::MenuBodyCheats, "UI.Menu.MenuBodyCheats")

namespace UI::Menu {

using Common::Currency;

namespace {
const std::string kNoName;
}

void MenuBodyCheats::AddSection(Menu& menu) {
  engine::Engine* engine = engine::Engine::Current();
  if (!engine) return;
  MenuSectionInfo section;
  section.type = TabType::Cheats;
  section.Template = engine::Ref<engine::Template>(
      engine->resources().Load<engine::Template>("UI/Menu/CheatsBody"));
  section.Icon = engine::Ref<engine::Sprite>(
      engine->resources().Load<engine::Sprite>("Sprites/UI/Icons/Lightning"));
  section.AllowedResizerPresets = {1, 0, 2};
  menu.releaseBodies.push_back(section);
}

void MenuBodyCheats::OnEnable() {
  MenuBody::OnEnable();
  UpdateView();
}

const std::string& MenuBodyCheats::BuildingName() const {
  if (!Gameplay::GameplayController::IsInstanced()) return kNoName;
  return Gameplay::GameplayController::Instance()->CurrentBuildingName();
}

void MenuBodyCheats::UpdateView() {
  engine::ui::Text* text = activeSongText.Get();
  if (!text) return;
  const engine::AudioClip* track = Audio::MusicController::IsInstanced()
                                       ? Audio::MusicController::Instance()->ActiveTrack()
                                       : nullptr;
  text->SetText(track ? track->name() : "");
}

void MenuBodyCheats::AddSteps(int32_t count) {
  if (!Gameplay::GameplayController::IsInstanced()) return;
  if (Gameplay::Building* building = Gameplay::GameplayController::Instance()->CurrentBuilding())
    building->AddSteps(count, true, true);
}

void MenuBodyCheats::GetOfflineIncome() {
  if (!Gameplay::IncomeController::IsInstanced()) return;
  Gameplay::IncomeController& income = *Gameplay::IncomeController::Instance();
  Gameplay::IncomeController::OfflineIncomeInfo info;
  info.Duration = income.FullOfflineTime();
  info.Amount = income.GetIncomeForDuration(info.Duration, true);
  info.IsVerified = true;
  info.CalculationTime = 0;
  income.OnOfflineIncomeChanged.Invoke(info);
}

void MenuBodyCheats::AddMoney(Currency currency) {
  Data::Progress* p = Data::Progress::Instance();
  if (!p) return;
  const double money = p->GetMoney(currency);
  p->SetMoney(currency, std::max(1.0, money * 10.0));
  if (Swarm* swarm = Swarm::Instance())
    swarm->Spawn(
        Common::CurrencyExtansions::ToPledge(currency),
        Swarm::Description(std::nullopt, std::nullopt, std::nullopt, std::nullopt, money * 9.0));
}

void MenuBodyCheats::SubMoney(Currency currency) {
  if (Data::Progress* p = Data::Progress::Instance())
    p->SetMoney(currency, p->GetMoney(currency) / 10.0);
}

void MenuBodyCheats::OwnAllBuildings() {
  Data::Progress* p = Data::Progress::Instance();
  const Data::Buildings* definitions = Data::Buildings::Instance();
  if (!p || !definitions) return;
  std::vector<std::string> names;
  for (const Data::Buildings::BuildingInfo& info : definitions->All())
    if (!p->IsBuildingOwned(info.Name())) names.push_back(info.Name());
  std::shuffle(names.begin(), names.end(), std::mt19937(std::random_device{}()));
  for (const std::string& name : names)
    p->OwnBuilding(name);
}

void MenuBodyCheats::ResetBoostsAdsCooldown() {
  if (!Gameplay::BoostsController::IsInstanced()) return;
  Gameplay::BoostsController& boosts = *Gameplay::BoostsController::Instance();
  for (Data::Boosts::Boost* boost : boosts.All()) {
    Gameplay::BoostsController::UsageInfo* usage = nullptr;
    if (boosts.TryGet(boost, usage) && usage) usage->ResetUsageTime();
  }
}

void MenuBodyCheats::RemoveTemporalBoosts() {
  if (Data::Progress* p = Data::Progress::Instance()) p->RemoveBoosts();
}

void MenuBodyCheats::DeleteProgressLocal() {
  if (Data::Progress* p = Data::Progress::Instance()) p->Delete(Data::Progress::StateSource::Local);
  engine::Storage::Prefs().DeleteAll();
}

void MenuBodyCheats::DeleteProgressRemote() {
  if (Data::Progress* p = Data::Progress::Instance())
    p->Delete(Data::Progress::StateSource::Remote);
}

void MenuBodyCheats::ResetHeaderBar() {
  engine::Engine* engine = engine::Engine::Current();
  if (!engine) return;
  for (Common::UI::RectTransformNotchAdapter* adapter :
       engine->scenes().FindObjectsOfType<Common::UI::RectTransformNotchAdapter>(true))
    adapter->ResetPosition();
}

void MenuBodyCheats::AlmostFinalizeShopPromos() {
  Gameplay::ShopController* shop = Gameplay::ShopController::Instance();
  if (!shop) return;
  const double now = Common::SyncTime::SyncedTime();
  for (Gameplay::ShopController::ProductEntity& product : shop->iapInfos)
    if (product.PromoDuration() < 2592001.0f)
      product.SetPromoStartTime(now - static_cast<double>(product.PromoDuration()) + 60.0);
}

void MenuBodyCheats::Vibrate(float power) {
  Utils::Vibrators::Vibrator::Vibrate(100, power);
}

void MenuBodyCheats::PrevSong() {
  if (Audio::MusicController::IsInstanced()) Audio::MusicController::Instance()->PlayPrevious();
  UpdateView();
}

void MenuBodyCheats::NextSong() {
  if (Audio::MusicController::IsInstanced()) Audio::MusicController::Instance()->PlayNext();
  UpdateView();
}

}  // namespace UI::Menu
