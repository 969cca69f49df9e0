#include "services/audio/sound_behaviours.h"

#include "data/content/element.h"
#include "data/progress/progress.h"
#include "engine/core/time.h"
#include "engine/ui/event_system.h"
#include "gameplay/pieces/buildable_bricks.h"
#include "gameplay/world/building.h"

ENGINE_REGISTER_TYPE(Audio::BuildingSoundBehaviour, "Audio.BuildingSoundBehaviour")
ENGINE_REGISTER_TYPE(Audio::CurrencySoundBehaviour, "Audio.CurrencySoundBehaviour")
ENGINE_REGISTER_TYPE(Audio::UiSoundBehaviour, "Audio.UiSoundBehaviour")
ENGINE_REGISTER_TYPE(Audio::HandlingSoundBehaviour, "Audio.HandlingSoundBehaviour")

namespace Audio {

using SoundGroup = AudioController::SoundGroup;

namespace {
AudioController* Controller() {
  return AudioController::IsInstanced() ? AudioController::Instance() : nullptr;
}
}  // namespace

void BuildingSoundBehaviour::Start() {
  StartCoroutine(WaitForProgress());
}

engine::Routine BuildingSoundBehaviour::WaitForProgress() {
  auto exists = [] { return Data::Progress::IsInstanced(); };
  co_await engine::WaitUntil(exists);
  Gameplay::BuildableBricks::OnBrickAnimated.AddListener(
      *this, [this](Data::Element* element, engine::Vector3) { OnBrick(element); });
  Gameplay::Building::OnComplete.AddListener(
      *this, [this](Gameplay::Building* building) { OnBuildingComplete(building); });
}

void BuildingSoundBehaviour::OnBrick(Data::Element* element) {
  const double now = engine::Time::unscaledTime();
  if (!element || now - lastElementStep_ < buildingStepCooldown) return;
  AudioController* controller = Controller();
  if (!controller) return;
  controller->PlaySound(element->PerformStepClips(), SoundGroup::Gameplay, false);
  lastElementStep_ = now;
}

void BuildingSoundBehaviour::OnBuildingComplete(Gameplay::Building* building) {
  if (!building) return;
  if (AudioController* controller = Controller())
    controller->PlayUniqueSound(onBuildingDoneClips, SoundGroup::Gameplay, false);
}

void CurrencySoundBehaviour::Start() {
  // The swarm raises the static events, so listening needs no swarm yet.
  OnSpawnPledge.AddListener(*this, [this](Common::Pledge pledge) { OnSwarm(pledge, true); });
  OnDespawnPledge.AddListener(*this, [this](Common::Pledge pledge) { OnSwarm(pledge, false); });
}

void CurrencySoundBehaviour::OnSwarm(Common::Pledge pledge, bool retain) {
  const double now = engine::Time::unscaledTime();
  if (now - lastCurrencySound_ < currencySoundCooldown) return;
  AudioController* controller = Controller();
  if (controller && pledge == Common::Pledge::Soft)
    controller->PlaySound(retain ? onSoftCurrencyRetain : onSoftCurrencyRelease,
                          SoundGroup::Currency, false);
  else if (controller && pledge == Common::Pledge::Hard)
    controller->PlaySound(retain ? onHardCurrencyRetain : onHardCurrencyRelease,
                          SoundGroup::Currency, false);
  lastCurrencySound_ = now;
}

void UiSoundBehaviour::Awake() {
  if (auto* selectable = gameObject().GetComponent<engine::ui::Selectable>())
    selectable_ = engine::Ref<engine::ui::Selectable>(*selectable);
}

void UiSoundBehaviour::Play(const Clips& clips) {
  if (AudioController* controller = Controller())
    controller->PlaySound(clips, SoundGroup::UserInterface, forcedSfx);
}

void UiSoundBehaviour::OnEnable() {
  Play(onEnable);
}
void UiSoundBehaviour::OnDisable() {
  Play(onDisable);
}

void UiSoundBehaviour::OnPointerDown(engine::ui::PointerEventData& eventData) {
  bool hovered = false;
  for (const engine::Ref<engine::GameObject>& object : eventData.hovered)
    if (object.Get() == &gameObject()) hovered = true;
  if (!hovered) return;
  engine::ui::Selectable* selectable = selectable_.Get();
  onPointerDownInteractableState_ = !selectable || selectable->IsInteractable();
  Play(onPointerDown);
}

void UiSoundBehaviour::OnPointerUp(engine::ui::PointerEventData&) {
  Play(onPointerUp);
}

void UiSoundBehaviour::OnPointerClick(engine::ui::PointerEventData& eventData) {
  if (eventData.pointerPress.Get() != &gameObject()) return;
  const bool active = !selectable_.Get() || onPointerDownInteractableState_;
  Play(active ? onClick : onClickInactive);
}

void HandlingSoundBehaviour::Handle() {
  if (AudioController* controller = Controller()) controller->PlaySound(clips, soundGroup, false);
}

float DeviceAudio::VolumeFromStream(int32_t current, int32_t minimum, int32_t maximum) {
  if (maximum <= minimum) return 0.0f;
  return static_cast<float>(current - minimum) / static_cast<float>(maximum - minimum);
}

float DeviceAudio::AndroidVolume(engine::AndroidJava& java) {
  if (audioManagerOwner_ != &java) {
    audioManagerOwner_ = &java;
    audioManager_ = java.GetSystemService("audio");
  }
  if (!audioManager_) return 0.0f;
  const std::vector<engine::JavaArgument> stream{kMusicStream};
  const int32_t current = java.Call(*audioManager_, "getStreamVolume", stream).AsInt();
  // getStreamMinVolume came with API level 28; before it every stream's minimum is 0.
  const bool hasMinimum = java.GetStaticInt("android.os.Build$VERSION", "SDK_INT") >= 28;
  const int32_t minimum =
      hasMinimum ? java.Call(*audioManager_, "getStreamMinVolume", stream).AsInt() : 0;
  const int32_t maximum = java.Call(*audioManager_, "getStreamMaxVolume", stream).AsInt();
  return VolumeFromStream(current, minimum, maximum);
}

float DeviceAudio::Volume() {
  if (Source) return Source();
  engine::AndroidJava* java = engine::AndroidJava::Current();
  return java ? AndroidVolume(*java) : 0.0f;
}

}  // namespace Audio
