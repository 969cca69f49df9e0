// BoostModalBase<T, B>: a window offering one boost of class B, with a way to pay chosen once:
// free (a token while tokens of the boost's type are held), a rewarded advert or hard
// currency. A boost offers either its free way or the paid ways, never both.
//
// A usage timer on the window's root keeps its button off while the boost's cooldown for its
// way runs. A paid way is spent the moment it is chosen, so the boost is handed to the boosts
// controller then (after OnActivated, where a window may swap the boost), and the window only shows
// its claim button: a quit before closing loses nothing. A window opened with a paid way already
// chosen hands it over at once. Free and token ways are handed over when the window closes;
// closing with nothing chosen hands over nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/content/boosts/boost.h"
#include "data/progress/progress.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/localisation/localizator.h"
#include "foundation/pledge.h"
#include "gameplay/boosts/boosts_controller.h"
#include "services/ads/ads_wrapper.h"
#include "services/analytics/analytics.h"
#include "services/audio/audio_controller.h"
#include "ui/hud/boosts/boost_usage_timer.h"
#include "ui/overlays/modals/animated_modal.h"
#include "ui/overlays/modals/modal_text.h"
#include "ui/overlays/modals/shop_modal.h"

namespace UI::Modals {

/// What the boost window opener needs of a window whose classes it does not know.
class IBoostModal {
 public:
  virtual ~IBoostModal() = default;

  /// Init with `boost` when it is of the window's boost class; false, doing nothing, otherwise.
  virtual bool TryInit(Data::Boosts::Boost& boost, Common::Pledge preactivatedCause) = 0;

  /// Whether a way spends something the moment it is chosen.
  static bool IsPaid(Common::Pledge way) {
    return way == Common::Pledge::Ads || way == Common::Pledge::Hard;
  }
};

template <class T, class B>
class BoostModalBase : public AnimatedModal<T>, public IBoostModal {
 public:
  using Pledge = Common::Pledge;

  std::vector<engine::Ref<engine::GameObject>> activationUI;
  engine::Ref<engine::ui::Button> activateForFree;
  engine::Ref<engine::ui::Button> activateForAds;
  engine::Ref<engine::ui::Button> activateForHard;
  engine::Ref<engine::ui::Text> activateForHardPrice;
  int32_t activateForHardPriceAmount = 0;
  engine::Ref<engine::ui::Text> tokensCountLabel;
  engine::Ref<engine::ui::Button> claim;
  engine::Ref<engine::ui::Image> icon;
  engine::Ref<engine::ui::Text> title;
  engine::Ref<engine::ui::Text> body;
  engine::Ref<engine::ui::Text> hint;

  template <class V>
  void Fields(V& v) {
    Modal<T>::Fields(v);
    v("activationUI", activationUI);
    v("activateForFree", activateForFree);
    v("activateForAds", activateForAds);
    v("activateForHard", activateForHard);
    v("activateForHardPrice", activateForHardPrice);
    v("activateForHardPriceAmount", activateForHardPriceAmount);
    v("tokensCountLabel", tokensCountLabel);
    v("claim", claim);
    v("icon", icon);
    v("title", title);
    v("body", body);
    v("hint", hint);
  }

  /// A new window of T from its type's path, holding `boost`; null when the template is missing.
  static T* Show(B& boost, Pledge preactivatedCause) {
    T* window = T::Instantiate();
    if (window) window->Init(boost, preactivatedCause);
    return window;
  }

  void Init(B& boost, Pledge preactivatedCause) {
    boost_ = &boost;
    SetActivationCause(preactivatedCause);
    Init();
    UpdateUI();
    for (UI::Boosts::BoostUsageTimer* timer :
         this->gameObject().template GetComponents<UI::Boosts::BoostUsageTimer>()) {
      timer->OnTimeOut().AddListener(*this, [this] { UpdateUI(); });
      timer->Init(&boost);
    }
    if (Data::Progress* progress = Data::Progress::Instance()) {
      const Data::Boosts::BoostType type = boost.Type();
      progress->OnBoostTokensChanged.AddListener(
          *this, [this](Data::Boosts::BoostType changed, int32_t count) {
            OnTokensCountChanged(changed, count);
          });
      OnTokensCountChanged(type, progress->GetBoostTokens(type));
    }
    initialized_ = true;
    Tolvenex::Localizator::OnLanguageChanged.AddListener(*this, [this] { UpdateUI(); });
    if (IsActivated()) OnPreactivated();
  }

  bool TryInit(Data::Boosts::Boost& boost, Pledge preactivatedCause) override {
    B* offered = dynamic_cast<B*>(&boost);
    if (!offered) return false;
    Init(*offered, preactivatedCause);
    return true;
  }

  B* Boost() const { return boost_.Get(); }
  Pledge ActivationCause() const { return activationCause_; }
  bool IsActivated() const { return activationCause_ != Pledge::None; }
  /// Whether the boost was handed to the boosts controller.
  bool IsActivatedWithController() const { return isActivatedWithController_; }
  Pledge FreeActivationCause() const { return freeActivationCause_; }

  void SetActivationCause(Pledge value) {
    const bool changed = initialized_ && value != activationCause_;
    activationCause_ = value;
    for (const auto& item : activationUI)
      if (engine::GameObject* object = item.Get()) object->SetActive(!IsActivated());
    if (engine::ui::Button* button = claim.Get()) button->gameObject().SetActive(IsActivated());
    if (!IsActivated() || !changed) return;
    OnActivated();
    if (IsPaid(activationCause_)) ActivateWithController();
  }

  /// Tokens of the boost's type are held, or the boost has a usage record and was never used
  /// for free.
  virtual bool IsFreeAvailable() {
    B* boost = Boost();
    if (!boost) return false;
    Data::Progress* progress = Data::Progress::Instance();
    if (progress && progress->GetBoostTokens(boost->Type()) > 0) return true;
    Gameplay::BoostsController::UsageInfo* usage = nullptr;
    return Gameplay::BoostsController::IsInstanced() &&
           Gameplay::BoostsController::Instance()->TryGet(boost, usage) &&
           !usage->IsUsed(Pledge::Free);
  }
  virtual bool IsAdsAvailable() { return !IsFreeAvailable(); }
  virtual bool IsHardAvailable() { return !IsFreeAvailable(); }

  /// A missing button is ignored; the button's object joins the activation UI.
  void RegisterAtivationButton(engine::ui::Button* button, std::function<void()> onClick) {
    if (!button) return;
    button->onClick().AddListener(*this, std::move(onClick));
    for (const auto& item : activationUI)
      if (item.Get() == &button->gameObject()) return;
    activationUI.emplace_back(&button->gameObject());
  }

  void TryActivateForFree() {
    if (IsActivated()) return;
    SetActivationCause(freeActivationCause_);
    this->Hide();
  }

  void TryActivateForAds() {
    B* boost = Boost();
    if (IsActivated() || !boost || !Utils::AdsWrapper::IsInstanced()) return;
    Utils::AdsWrapper::Instance()->ShowRewardedVideo(
        std::string(Data::Boosts::BoostTypeName(boost->Type())),
        [window = engine::Ref<T>(static_cast<T*>(this))] {
          // The advert may end after the window was closed: then nothing was chosen in it.
          T* shown = window.Get();
          if (shown && !shown->IsActivated() && !shown->IsHiding())
            shown->SetActivationCause(Pledge::Ads);
        },
        nullptr);
  }

  void TryActivateForHard() {
    B* boost = Boost();
    if (IsActivated() || !boost) return;
    Data::Progress* progress = Data::Progress::Instance();
    if (!progress || !progress->TryPayMoney(Common::Currency::Hard, activateForHardPriceAmount)) {
      ShopModal::Show(ShopModal::Section::MoneyHard);
      return;
    }
    SetActivationCause(Pledge::Hard);
    Utils::Analytics::LogHardSpend("BoostModal", boost->name(), activateForHardPriceAmount);
  }

  /// Follows the tokens of the boost's own type only: another type's tokens never pay for it.
  void OnTokensCountChanged(Data::Boosts::BoostType type, int32_t tokensCount) {
    B* boost = Boost();
    if (!boost || type != boost->Type()) return;
    if (engine::ui::Text* label = tokensCountLabel.Get()) {
      label->SetText("(" + std::to_string(tokensCount) + ")");
      label->gameObject().SetActive(tokensCount > 0);
    }
    freeActivationCause_ = tokensCount <= 0 ? Pledge::Free : Pledge::Token;
    if (initialized_) UpdateUI();
  }

 protected:
  /// Binds the offer buttons and the claim button.
  virtual void Init() {
    RegisterAtivationButton(activateForFree.Get(), [this] { TryActivateForFree(); });
    RegisterAtivationButton(activateForAds.Get(), [this] { TryActivateForAds(); });
    RegisterAtivationButton(activateForHard.Get(), [this] { TryActivateForHard(); });
    if (engine::ui::Button* button = claim.Get())
      button->onClick().AddListener(*this, [this] { this->Hide(); });
  }

  virtual void UpdateUI() {
    B* boost = Boost();
    if (!boost) return;
    if (engine::ui::Image* image = icon.Get()) image->SetSprite(boost->Icon());
    ShowModalText(title.Get(), boost->ModalTitle());
    ShowModalText(body.Get(), boost->ModalBody());
    ShowModalText(hint.Get(), boost->ModalHint().value_or(std::string()));
    ShowOffer(activateForFree.Get(), IsFreeAvailable());
    ShowOffer(activateForAds.Get(), IsAdsAvailable());
    ShowOffer(activateForHard.Get(), IsHardAvailable());
  }

  /// A way was chosen in the window: the boost's activation sound.
  virtual void OnActivated() {
    B* boost = Boost();
    if (boost && Audio::AudioController::IsInstanced())
      Audio::AudioController::Instance()->PlaySound(
          boost->ActivationSounds(), Audio::AudioController::SoundGroup::UserInterface, false);
  }

  /// The window was opened with a way already chosen: a paid one is handed over at once.
  virtual void OnPreactivated() {
    if (IsPaid(activationCause_)) ActivateWithController();
  }

  void OnWillHide() override {
    if (IsActivated()) ActivateWithController();
  }

  /// A way chosen but the window still open at quit: the boost is the player's, handed over
  /// before the progress is saved (data assets hear of the quit after behaviours).
  void OnApplicationQuit() override {
    if (IsActivated()) ActivateWithController();
  }

  void SetBoost(B* boost) { boost_ = boost; }

 private:
  void ShowOffer(engine::ui::Button* button, bool available) {
    if (button) button->gameObject().SetActive(!IsActivated() && available);
  }

  void ActivateWithController() {
    if (isActivatedWithController_ || !IsActivated()) return;
    isActivatedWithController_ = true;
    if (Gameplay::BoostsController::IsInstanced())
      Gameplay::BoostsController::Instance()->Activate(Boost(), activationCause_);
  }

  engine::Ref<B> boost_;
  Pledge activationCause_ = Pledge::None;
  Pledge freeActivationCause_ = Pledge::Free;
  bool isActivatedWithController_ = false;
  bool initialized_ = false;
};

}  // namespace UI::Modals
