// BonusModal<T>: a window that pays an amount of soft currency once, when it hides, with the
// factor reached by then: 1, times `adsMultiplier` after a rewarded advert, times
// `hardMultiplier` after paying hard currency. After the hard offer it rests until the next
// local midnight for every bonus window, also over a restart (a stored moment on the
// synchronised clock). Any of the texts, buttons and the timer may be missing from a template.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "foundation/extensions.h"
#include "services/ads/ads_wrapper.h"
#include "ui/hud/widgets/timer.h"
#include "ui/overlays/modals/animated_modal.h"

namespace UI::Modals {

/// What every bonus window shares: the stored rest of the hard offer, and the windows of other
/// parts of the interface that a bonus window opens (connected where those windows live).
class BonusModals {
 public:
  BonusModals() = delete;

  static constexpr std::string_view keyMultiplierTimer = "BonusOfflineIncomeModal_multiplierTimer";

  /// The rating window, unless the player already rated.
  inline static std::function<void()> ShowRateUs;

  /// The synchronised moment the hard offer is offered again; 0 when unset or unreadable.
  static double MultiplierCooldownEnds();
  static void SetMultiplierCooldownEnds(double value);
  static bool MultiplierCooldownIsDone();
  /// Seconds from the local moment `now` (Unix seconds) to the next local midnight.
  static double SecondsToNextLocalMidnight(double now);

  /// Pays max(0, amount) soft currency, logging "<window>: <amount> money soft added.".
  static void AddSoft(std::string_view window, double amount);
  /// The soft reward swarm of a paid bonus, from the upper middle of the screen.
  static void SpawnSwarm(double amount);
  /// "<Claim> x<multiplier>".
  static std::string MultiplierText(int32_t multiplier);
  static double HardPrice();
  /// The price without decimals.
  static std::string HardPriceText();
  /// Pays the hard offer's price; false (the shop opened) when hard currency is short.
  static bool TryPayHard(std::string_view window, int32_t multiplier);
  /// Listens to the language for `owner`, calling `update`.
  static void OnLanguageChanged(const engine::Object& owner, std::function<void()> update);
};

template <class T>
class BonusModal : public AnimatedModal<T> {
 public:
  engine::Ref<engine::ui::Button> adsButton;
  engine::Ref<engine::ui::Text> adsMultiplierText;
  int32_t adsMultiplier = 2;
  engine::Ref<engine::ui::Text> adsBonusAmount;
  engine::Ref<engine::ui::Button> hardButton;
  engine::Ref<engine::ui::Text> hardMultiplierText;
  int32_t hardMultiplier = 5;
  engine::Ref<engine::ui::Text> hardBonusAmount;
  engine::Ref<engine::ui::Text> hardPrice;
  engine::Ref<Common::UI::Timer> multiplierTimer;
  engine::Ref<engine::ui::Text> bonusAmountText;
  float bonusMultiplier = 1.0f;
  double bonusAmount = 1250;

  template <class V>
  void Fields(V& v) {
    Modal<T>::Fields(v);
    v("adsButton", adsButton);
    v("adsMultiplierText", adsMultiplierText);
    v("adsMultiplier", adsMultiplier);
    v("adsBonusAmount", adsBonusAmount);
    v("hardButton", hardButton);
    v("hardMultiplierText", hardMultiplierText);
    v("hardMultiplier", hardMultiplier);
    v("hardBonusAmount", hardBonusAmount);
    v("hardPrice", hardPrice);
    v("multiplierTimer", multiplierTimer);
    v("bonusAmountText", bonusAmountText);
    v("bonusMultiplier", bonusMultiplier);
    v("bonusAmount", bonusAmount);
  }

  static std::string_view Name() { return T::StaticType().shortName; }

  void Init(double amount) {
    bonusAmount = amount;
    if (Common::UI::Timer* timer = multiplierTimer.Get()) {
      if (!timerListened_) {
        timerListened_ = true;
        timer->OnTimeOut().AddListener(*this, [this] { UpdateView(); });
      }
      if (!BonusModals::MultiplierCooldownIsDone())
        timer->Run(BonusModals::MultiplierCooldownEnds());
    }
    UpdateView();
  }

  void MultiplyIncomeForAds() {
    if (this->IsHiding() || !CanMultiply()) return;
    Utils::AdsWrapper* ads = Utils::AdsWrapper::Instance();
    if (!ads) return;
    const engine::Ref<BonusModal> self(this);
    ads->ShowRewardedVideo(std::string(Name()),
                           [self] {
                             BonusModal* window = self.Get();
                             if (!window || window->IsHiding()) return;
                             window->bonusMultiplier *= static_cast<float>(window->adsMultiplier);
                             window->Hide();
                           },
                           {});
  }

  void MultiplyIncomeForHard() {
    if (this->IsHiding() || !CanMultiply() || !BonusModals::MultiplierCooldownIsDone()) return;
    if (!BonusModals::TryPayHard(Name(), hardMultiplier)) return;
    bonusMultiplier *= static_cast<float>(hardMultiplier);
    this->Hide();
  }

  void Awake() override {
    AnimatedModal<T>::Awake();
    if (engine::ui::Button* button = adsButton.Get())
      button->onClick().AddListener(*this, [this] { MultiplyIncomeForAds(); });
    if (engine::ui::Button* button = hardButton.Get())
      button->onClick().AddListener(*this, [this] { MultiplyIncomeForHard(); });
    BonusModals::OnLanguageChanged(*this, [this] { UpdateView(); });
  }

 protected:
  /// Pays `amount` when the window may; true when it paid.
  virtual bool ReceiveBonus(double amount) {
    BonusModals::AddSoft(Name(), amount);
    return true;
  }

  virtual void UpdateView() {
    SetText(bonusAmountText, Common::Extensions::ToPostfixNotation(bonusAmount, false));
    SetText(adsMultiplierText, BonusModals::MultiplierText(adsMultiplier));
    SetText(hardMultiplierText, BonusModals::MultiplierText(hardMultiplier));
    SetText(adsBonusAmount, Common::Extensions::ToPostfixNotation(bonusAmount * adsMultiplier));
    SetText(hardBonusAmount, Common::Extensions::ToPostfixNotation(bonusAmount * hardMultiplier));
    SetText(hardPrice, BonusModals::HardPriceText());
    if (engine::ui::Button* button = hardButton.Get())
      button->SetInteractable(BonusModals::MultiplierCooldownIsDone() && CanMultiply());
    if (engine::ui::Button* button = adsButton.Get()) button->SetInteractable(CanMultiply());
  }

  /// Whether the multipliers are offered at all.
  virtual bool CanMultiply() const { return true; }

  void OnWillHide() override {
    const double amount = bonusAmount * static_cast<double>(bonusMultiplier);
    if (ReceiveBonus(amount)) BonusModals::SpawnSwarm(amount);
  }

  static void SetText(const engine::Ref<engine::ui::Text>& text, std::string value) {
    if (engine::ui::Text* shown = text.Get()) shown->SetText(std::move(value));
  }

 private:
  bool timerListened_ = false;
};

}  // namespace UI::Modals
