#include "ui/hud/indicators/money_indicator.h"

#include "foundation/init/init_framework.h"

ENGINE_REGISTER_TYPE(UI::Indicators::MoneyIndicator, "UI.Indicators.MoneyIndicator")
ENGINE_REGISTER_TYPE(UI::Indicators::DecorCountIndicator, "UI.Indicators.DecorCountIndicator")

namespace UI::Indicators {

void MoneyIndicator::Start() {
  Common::InitFramework::AfterInit<Gameplay::GameplayController>(
      *this, std::function<void()>([this] {
        Common::InitFramework::AfterInit<Data::Progress>(
            *this, std::function<void(Data::Progress*)>([this](Data::Progress* progress) {
              if (!progress) return;
              progress->OnMoneyChanged.AddListener(*this,
                                                   [this](Common::Currency changed, double value) {
                                                     if (changed == currency)
                                                       SetTargetAmount(value);
                                                   });
              const double amount = progress->GetMoney(currency);
              SetCurrentAmount(amount);
              SetTargetAmount(amount);
            }));
      }));
}

void DecorCountIndicator::Start() {
  Common::InitFramework::AfterInit<Gameplay::GameplayController>(
      *this, std::function<void()>([this] {
        Common::InitFramework::AfterInit<Data::Progress>(
            *this, std::function<void(Data::Progress*)>([this](Data::Progress* progress) {
              if (!progress) return;
              progress->OnDecorCountChanged.AddListener(*this, [this](const std::string&, int32_t) {
                if (Data::Progress* p = Data::Progress::Instance())
                  SetTargetAmount(p->GetDecorCount());
              });
              const double count = progress->GetDecorCount();
              SetCurrentAmount(count);
              SetTargetAmount(count);
            }));
      }));
}

}  // namespace UI::Indicators
