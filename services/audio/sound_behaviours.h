// The behaviours that attach sounds to game events: bricks and completed buildings
// (BuildingSoundBehaviour), reward swarms (CurrencySoundBehaviour), UI controls
// (UiSoundBehaviour) and a clip set played on request (HandlingSoundBehaviour).
#pragma once

#include <functional>
#include <optional>

#include "engine/core/behaviour.h"
#include "engine/core/routine.h"
#include "engine/core/type_registration.h"
#include "engine/math/vector3.h"
#include "engine/platform/android_java.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/selectable.h"
#include "foundation/events/typed_event.h"
#include "foundation/pledge.h"
#include "services/audio/audio_controller.h"

namespace Data {
class Element;
}
namespace Gameplay {
class Building;
}

namespace Audio {

class BuildingSoundBehaviour : public engine::Behaviour {
  ENGINE_TYPE(BuildingSoundBehaviour, engine::Behaviour)
 public:
  float buildingStepCooldown = 0.125f;
  Clips onBuildingDoneClips;

  template <class V>
  void Fields(V& v) {
    v("buildingStepCooldown", buildingStepCooldown);
    v("onBuildingDoneClips", onBuildingDoneClips);
  }

  void Start() override;

 private:
  engine::Routine WaitForProgress();
  void OnBrick(Data::Element* element);
  void OnBuildingComplete(Gameplay::Building* building);

  double lastElementStep_ = -1e9;
};

class CurrencySoundBehaviour : public engine::Behaviour {
  ENGINE_TYPE(CurrencySoundBehaviour, engine::Behaviour)
 public:
  /// The reward swarm's spawn (retain) and despawn (release) of a flight of a pledge; the swarm
  /// raises them.
  inline static Tolvenex::Helpers::Events::TypedEvent<Common::Pledge> OnSpawnPledge;
  inline static Tolvenex::Helpers::Events::TypedEvent<Common::Pledge> OnDespawnPledge;

  float currencySoundCooldown = 0.125f;
  Clips onSoftCurrencyRetain, onSoftCurrencyRelease, onHardCurrencyRetain, onHardCurrencyRelease;

  template <class V>
  void Fields(V& v) {
    v("currencySoundCooldown", currencySoundCooldown);
    v("onSoftCurrencyRetain", onSoftCurrencyRetain);
    v("onSoftCurrencyRelease", onSoftCurrencyRelease);
    v("onHardCurrencyRetain", onHardCurrencyRetain);
    v("onHardCurrencyRelease", onHardCurrencyRelease);
  }

  void Start() override;

 private:
  void OnSwarm(Common::Pledge pledge, bool retain);
  double lastCurrencySound_ = -1e9;
};

class UiSoundBehaviour : public engine::Behaviour,
                         public engine::ui::IPointerDownHandler,
                         public engine::ui::IPointerUpHandler,
                         public engine::ui::IPointerClickHandler {
  ENGINE_TYPE(UiSoundBehaviour, engine::Behaviour)
 public:
  bool forcedSfx = false;
  Clips onEnable, onDisable, onClick, onClickInactive, onPointerDown, onPointerUp;

  template <class V>
  void Fields(V& v) {
    v("forcedSfx", forcedSfx);
    v("onEnable", onEnable);
    v("onDisable", onDisable);
    v("onClick", onClick);
    v("onClickInactive", onClickInactive);
    v("onPointerDown", onPointerDown);
    v("onPointerUp", onPointerUp);
  }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(engine::ui::PointerEventData& eventData) override;
  void OnPointerUp(engine::ui::PointerEventData& eventData) override;
  void OnPointerClick(engine::ui::PointerEventData& eventData) override;

 private:
  void Play(const Clips& clips);
  engine::Ref<engine::ui::Selectable> selectable_;
  bool onPointerDownInteractableState_ = true;
};

class HandlingSoundBehaviour : public engine::Behaviour {
  ENGINE_TYPE(HandlingSoundBehaviour, engine::Behaviour)
 public:
  Clips clips;
  AudioController::SoundGroup soundGroup = AudioController::SoundGroup::Master;

  template <class V>
  void Fields(V& v) {
    v("clips", clips);
    v("soundGroup", soundGroup);
  }
  static void Describe(engine::TypeBuilder<HandlingSoundBehaviour>& t) {
    t.Method("Handle", &HandlingSoundBehaviour::Handle);
  }

  void Handle();
};

/// The device's media volume, 0 to 1.
class DeviceAudio {
 public:
  DeviceAudio() = delete;
  static float Volume();
  /// Where the volume comes from; the desktop's reads the engine's master volume. Android asks
  /// its audio manager through the bridge (VolumeFromStream).
  inline static std::function<float()> Source;
  /// (current - minimum) / (maximum - minimum), 0 when the range is empty.
  static float VolumeFromStream(int32_t current, int32_t minimum, int32_t maximum);
  /// The media stream's volume from Android's audio manager (obtained once per Java side).
  static float AndroidVolume(engine::AndroidJava& java);

 private:
  static constexpr int32_t kMusicStream = 3;
  inline static engine::AndroidJava* audioManagerOwner_ = nullptr;
  inline static std::optional<engine::JavaHandle> audioManager_;
};

}  // namespace Audio
