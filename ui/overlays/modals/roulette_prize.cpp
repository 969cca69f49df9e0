#include "ui/overlays/modals/roulette_prize.h"

#include <vector>

#include "data/content/boosts/income_rate.h"
#include "data/content/boosts/money_hard.h"
#include "data/content/boosts/offline_income.h"
#include "data/content/boosts/passive_income.h"
#include "engine/application/culture.h"
#include "engine/log/log.h"
#include "foundation/extensions.h"
#include "foundation/localisation/composite_format.h"
#include "foundation/localisation/format_argument.h"

ENGINE_REGISTER_TYPE(UI::Modals::RoulettePrize, "UI.Modals.RoulettePrize")

namespace UI::Modals {

namespace {
std::string Formatted(std::string_view format, Common::FormatArgument value) {
  const std::vector<Common::FormatArgument> arguments{std::move(value)};
  return Common::CompositeFormat::Format(format, arguments).value_or("");
}
}  // namespace

std::string RoulettePrize::Label(const Data::Boosts::Boost& boost) {
  using namespace Data::Boosts;
  if (const auto* passive = dynamic_cast<const PassiveIncome*>(&boost)) {
    return passive->IsTimeMachine()
               ? Common::Extensions::ToTime(passive->Duration(), false)
               : Common::Extensions::ToPostfixNotation(passive->MoneySoftAmount(), false);
  }
  if (const auto* rate = dynamic_cast<const IncomeRate*>(&boost))
    return Formatted("×{0}", rate->Rate());
  if (const auto* hard = dynamic_cast<const MoneyHard*>(&boost))
    return Formatted("{0}", hard->Amount());
  // The roulette's own content wins offline time: it reads as the time it adds.
  if (const auto* offline = dynamic_cast<const OfflineIncome*>(&boost))
    return "+" + Common::Extensions::ToTimeShort(offline->AddDuration());
  engine::Log::Error("Prize " + boost.name() + " is not implemented.");
  return {};
}

void RoulettePrize::Init(const Data::Boosts::Roulette::Prize& prize) {
  prize_ = prize;
  Data::Boosts::Boost* boost = prize.Boost();
  if (!boost) return;
  if (engine::ui::Image* image = icon.Get()) image->SetSprite(boost->Icon());
  const std::string label = Label(*boost);
  if (engine::ui::Text* shown = text.Get(); shown && !label.empty()) shown->SetText(label);
}

}  // namespace UI::Modals
