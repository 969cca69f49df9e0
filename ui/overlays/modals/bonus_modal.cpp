#include "ui/overlays/modals/bonus_modal.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include "data/balance/balance.h"
#include "data/progress/progress.h"
#include "engine/application/culture.h"
#include "engine/application/invariant_number.h"
#include "engine/io/prefs.h"
#include "engine/io/storage.h"
#include "engine/log/log.h"
#include "foundation/localisation/composite_format.h"
#include "foundation/localisation/localizator.h"
#include "foundation/sync_time.h"
#include "services/analytics/analytics.h"
#include "ui/hud/swarm.h"
#include "ui/overlays/modals/shop_modal.h"

namespace UI::Modals {

namespace {

std::string Format(std::string_view format, std::initializer_list<Common::FormatArgument> args) {
  const std::vector<Common::FormatArgument> list(args);
  return Common::CompositeFormat::Format(format, list).value_or(std::string(format));
}

}  // namespace

double BonusModals::MultiplierCooldownEnds() {
  // Written in the culture of its day; read in any, so a change of language keeps the rest.
  std::string text = engine::Storage::Prefs().GetString(keyMultiplierTimer);
  std::replace(text.begin(), text.end(), ',', '.');
  const std::optional<double> value = engine::ParseDoubleInvariant(text);
  return value && std::isfinite(*value) ? *value : 0.0;
}

void BonusModals::SetMultiplierCooldownEnds(double value) {
  std::string text = engine::FormatInvariant(value);
  const std::string& separator = engine::Culture::Current().DecimalSeparator();
  if (const size_t point = text.find('.'); point != std::string::npos)
    text.replace(point, 1, separator);
  engine::Storage::Prefs().SetString(keyMultiplierTimer, text);
}

bool BonusModals::MultiplierCooldownIsDone() {
  return Common::SyncTime::SyncedTime() >= MultiplierCooldownEnds();
}

double BonusModals::SecondsToNextLocalMidnight(double now) {
  const std::time_t whole = static_cast<std::time_t>(std::floor(now));
  std::tm local{};
  localtime_r(&whole, &local);
  local.tm_mday += 1;
  local.tm_hour = 0;
  local.tm_min = 0;
  local.tm_sec = 0;
  local.tm_isdst = -1;
  const std::time_t midnight = std::mktime(&local);
  return static_cast<double>(midnight) - now;
}

void BonusModals::AddSoft(std::string_view window, double amount) {
  const double paid = std::max(0.0, amount);
  if (Data::Progress* progress = Data::Progress::Instance())
    progress->AddMoney(Common::Currency::Soft, paid);
  engine::Log::Info(Format("{0}: {1} money soft added.", {std::string(window), paid}));
}

void BonusModals::SpawnSwarm(double amount) {
  if (Swarm* swarm = Swarm::Instance())
    swarm->Spawn(Common::Pledge::Soft,
                 Swarm::Description(engine::Vector2(0.5f, 0.618034f), std::nullopt, std::nullopt,
                                    std::nullopt, amount, true));
}

std::string BonusModals::MultiplierText(int32_t multiplier) {
  return Format(
      "{0} x{1}",
      {Common::Extensions::FirstCapitalized(Tolvenex::Localizator::ToLocalized("Button_Claim")),
       multiplier});
}

double BonusModals::HardPrice() {
  const Data::Balance* balance = Data::Balance::Instance();
  return balance ? balance->MoneyHardMultiplyIncomeBonus() : 0.0;
}

std::string BonusModals::HardPriceText() {
  return Format("{0:F0}", {HardPrice()});
}

bool BonusModals::TryPayHard(std::string_view window, int32_t multiplier) {
  const double price = HardPrice();
  Data::Progress* progress = Data::Progress::Instance();
  if (!progress || !progress->TryPayMoney(Common::Currency::Hard, price)) {
    ShopModal::Show(ShopModal::Section::MoneyHard);
    return false;
  }
  const double now = Common::SyncTime::SyncedTime();
  SetMultiplierCooldownEnds(now + SecondsToNextLocalMidnight(Common::SyncTime::DeviceTime()));
  Utils::Analytics::LogHardSpend(std::string(window), Format("x{0}", {multiplier}),
                                 static_cast<int32_t>(price));
  return true;
}

void BonusModals::OnLanguageChanged(const engine::Object& owner, std::function<void()> update) {
  Tolvenex::Localizator::OnLanguageChanged.AddListener(owner, std::move(update));
}

}  // namespace UI::Modals
