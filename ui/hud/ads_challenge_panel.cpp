#include "ui/hud/ads_challenge_panel.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "data/progress/progress.h"
#include "engine/io/prefs.h"
#include "engine/io/storage.h"
#include "foundation/events/extensions_event.h"
#include "services/analytics/analytics.h"
#include "ui/hud/swarm.h"

ENGINE_REGISTER_TYPE(UI::AdsChallengePanel, "UI.AdsChallengePanel")

namespace UI {

int32_t AdsChallengePanel::AdsClaimedCount() {
  return engine::Storage::Prefs().GetInt(std::string(keyAdsClaimedCount), 0);
}

void AdsChallengePanel::SetAdsClaimedCount(int32_t value) {
  engine::Storage::Prefs().SetInt(std::string(keyAdsClaimedCount), value);
}

void AdsChallengePanel::Start() {
  if (engine::ui::Button* b = claim.Get()) b->onClick().AddListener(*this, [this] { Claim(); });
  if (Buttons::AdsButton* source = adsSourceButton.Get())
    Tolvenex::Helpers::Extensions::ExtensionsEvent::AddListener<bool>(
        &source->OnEnabled, *this, [this](bool enabled) { gameObject().SetActive(enabled); },
        source->IsEnabled());
  // The panel outlives the advert that moves it on.
  Utils::Analytics::OnEventLogged.AddListener(*this, [this] { UpdateUI(); });
  UpdateUI();
}

void AdsChallengePanel::OnEnable() {
  UpdateUI();
}

int32_t AdsChallengePanel::Progress() const {
  return std::clamp(Utils::Analytics::AdRewardedCount() - AdsClaimedCount(), 0,
                    std::max(adsForClaimCount, 0));
}

void AdsChallengePanel::UpdateUI() {
  const int32_t progress = Progress();
  if (engine::ui::Slider* s = progressBar.Get()) {
    s->SetMinValue(0.0f);
    s->SetMaxValue(static_cast<float>(adsForClaimCount));
    s->SetValueWithoutNotify(static_cast<float>(progress));
  }
  if (engine::ui::Button* b = claim.Get()) b->SetInteractable(progress == adsForClaimCount);
  if (engine::ui::Text* t = rewardLabel.Get()) t->SetText(std::to_string(rewardAmount));
}

void AdsChallengePanel::Claim() {
  SetAdsClaimedCount(Utils::Analytics::AdRewardedCount());
  if (Data::Progress* progress = Data::Progress::Instance())
    progress->AddMoney(Common::Currency::Hard, rewardAmount);
  Utils::Analytics::LogHardEarning("AdsChallengePanel", rewardAmount);
  if (Swarm* swarm = Swarm::IsInstanced() ? Swarm::Instance() : nullptr) {
    std::optional<engine::Vector2> from;
    if (engine::ui::Button* b = claim.Get())
      if (auto* rect = b->gameObject().GetComponent<engine::ui::RectTransform>()) {
        // On the screen's canvas, world corners are screen pixels.
        std::array<engine::Vector3, 4> corners;
        rect->GetWorldCorners(corners);
        from =
            engine::Vector2((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
      }
    swarm->Spawn(Common::Pledge::Hard, Swarm::Description(std::nullopt, from, std::nullopt,
                                                          std::nullopt, rewardAmount, true));
  }
  UpdateUI();
}

}  // namespace UI
