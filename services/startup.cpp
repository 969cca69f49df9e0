// The services' steps of the game scene's start-up, by rank among the gameplay's own, and the
// gameplay's hooks that the services answer.
#include <string>
#include <vector>

#include "gameplay/decorations/decoration.h"
#include "gameplay/world/controller_steps.h"
#include "services/audio/audio_controller.h"
#include "services/audio/music_controller.h"
#include "services/haptics/vibration_controller.h"
#include "services/notifications/notifications_controller.h"

namespace Services {
namespace {

using Gameplay::ControllerSteps;
using Gameplay::GameplayController;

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

const ControllerSteps::Registrar kNotifications({11, "NotificationsController", InitNotifications});
const ControllerSteps::Registrar kVibration({12, "VibrationController", InitVibration});
const ControllerSteps::Registrar kAudio({13, "AudioController", InitAudio});

}  // namespace
}  // namespace Services
