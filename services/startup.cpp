// The services' steps of the game scene's start-up, by rank among the gameplay's own, and the
// gameplay's hooks that the services answer.
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "gameplay/boosts/boosts_controller.h"
#include "gameplay/decorations/decoration.h"
#include "gameplay/shop/shop_controller.h"
#include "gameplay/controller_steps.h"
#include "services/ads/ads_wrapper.h"
#include "services/analytics/analytics.h"
#include "services/audio/audio_controller.h"
#include "services/audio/music_controller.h"
#include "services/haptics/vibration_controller.h"
#include "services/notifications/notifications_controller.h"

namespace Services {
namespace {

using Gameplay::ControllerSteps;
using Gameplay::GameplayController;

// The advert wrapper, and the game's analytics beside it: its own start-up waits for the gameplay
// controller to finish, and the gameplay's reports reach it from now on.
void InitAds(GameplayController&) {
  Gameplay::BoostsController::LogHardEarning = [](const std::string& item, int32_t amount) {
    Utils::Analytics::LogHardEarning(item, amount);
  };
  Gameplay::ShopController::LogIAP = [](const Gameplay::ShopController::ProductEntity& product,
                                        bool isRestoration) {
    Utils::Analytics::LogIAP(product, isRestoration);
  };
  if (!engine::Engine::Current()->scenes().FindObjectOfType<Utils::Analytics>())
    engine::GameObject::Create("Analytics").AddComponent<Utils::Analytics>();
  if (auto* ads = Utils::AdsWrapper::Instance()) ads->Init();
}

void InitNotifications(GameplayController&) {
  if (auto* notifications = Utils::NotificationsController::Instance()) notifications->Init();
}

void InitVibration(GameplayController&) {
  if (auto* vibration = Utils::Vibrators::VibrationController::Instance()) vibration->Init();
}

void InitAudio(GameplayController&) {
  Gameplay::Decorations::Decoration::PlaySound = [](const std::vector<std::string>& clips,
                                                    int32_t soundGroup, bool forced) {
    if (Audio::AudioController::IsInstanced())
      Audio::AudioController::Instance()->PlaySound(
          clips, static_cast<Audio::AudioController::SoundGroup>(soundGroup), forced);
  };
  Audio::MusicController::Instance();
  if (auto* audio = Audio::AudioController::Instance()) audio->Init();
}

const ControllerSteps::Registrar kAds({9, "AdsWrapper", InitAds});
const ControllerSteps::Registrar kNotifications({11, "NotificationsController", InitNotifications});
const ControllerSteps::Registrar kVibration({12, "VibrationController", InitVibration});
const ControllerSteps::Registrar kAudio({13, "AudioController", InitAudio});

}  // namespace
}  // namespace Services
