#include "services/audio/music_controller.h"

#include "data/content/boosts/income_rate.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/random/random.h"
#include "foundation/init/init_framework.h"
#include "foundation/sync_time.h"

ENGINE_REGISTER_TYPE(Audio::MusicController, "Audio.MusicController")

namespace Audio {

using Gameplay::BoostsController;

void MusicController::Awake() {
  SingletonBehaviour::Awake();
  Common::InitFramework::AfterInit<Data::Progress>(
      *this, std::function<void(Data::Progress*)>([this](Data::Progress* progress) {
        if (!progress) return;
        progress->OnTemporalBoostsChanged.AddListener(
            *this, [this](const Data::Progress::Boosts& boosts) { OnTemporalsChanged(boosts); });
      }));
  Common::InitFramework::AfterInit<BoostsController>(*this, std::function<void()>([this] {
    if (Data::Progress* progress = Data::Progress::Instance())
      OnTemporalsChanged(progress->TemporalBoosts());
  }));
}

void MusicController::OnEnable() {
  if (!playList.empty())
    SetActiveTrack(playList[static_cast<size_t>(
                                engine::Random::Range(0, static_cast<int32_t>(playList.size())))]
                       .Get());
  Data::Progress* progress = Data::Progress::IsInstanced() ? Data::Progress::Instance() : nullptr;
  BoostsController* boosts =
      BoostsController::IsInstanced() ? BoostsController::Instance() : nullptr;
  if (progress && boosts && Common::InitFramework::IsInitialized(*progress) &&
      Common::InitFramework::IsInitialized(*boosts))
    OnTemporalsChanged(progress->TemporalBoosts());
}

void MusicController::SetActiveTrack(engine::AudioClip* track) {
  if (!track && !activeTrack_.Get()) return;
  activeTrack_ = track ? engine::Ref<engine::AudioClip>(*track) : engine::Ref<engine::AudioClip>();
  if (track)
    Play(*track);
  else if (engine::AudioSource* source = musicSource_.Get())
    source->Stop();
}

void MusicController::Play(engine::AudioClip& clip) {
  engine::AudioSource* source = musicSource_.Get();
  if (!source) {
    if (engine::Template* from = sourceTemplate.Get())
      source = engine::Instantiate<engine::AudioSource>(*from, &transform());
    if (!source)
      source =
          engine::GameObject::Create("Music", &transform()).AddComponent<engine::AudioSource>();
    source->outputAudioMixerGroup = musicGroup;
    source->loop = true;
    musicSource_ = engine::Ref<engine::AudioSource>(*source);
  }
  source->clip = engine::Ref<engine::AudioClip>(clip);
  source->Play();
}

void MusicController::Step(int32_t delta) {
  if (playList.empty()) return;
  const auto count = static_cast<int32_t>(playList.size());
  int32_t index = -1;
  for (int32_t i = 0; i < count; ++i)
    if (playList[static_cast<size_t>(i)].Get() == activeTrack_.Get()) index = i;
  const int32_t next = ((index + delta) % count + count) % count;
  SetActiveTrack(playList[static_cast<size_t>(next)].Get());
}

void MusicController::PlayNext() {
  Step(1);
}
void MusicController::PlayPrevious() {
  Step(-1);
}

void MusicController::OnTemporalsChanged(const Data::Progress::Boosts& boosts) {
  float speed = 1.0f;
  const double now = Common::SyncTime::SyncedTime();
  if (!boosts.empty()) {
    if (boosts.front().IsActive(now)) {
      BoostsController* controller =
          BoostsController::IsInstanced() ? BoostsController::Instance() : nullptr;
      for (const Data::Progress::TemporalBoostInfo& boost : boosts) {
        Data::Boosts::IncomeRate* rate = nullptr;
        if (controller && boost.IsActive(now) && controller->TryGet(boost.name, rate))
          speed += rate->musicSpeed - 1.0f;
      }
    } else {
      bool incomeRateAhead = false;
      for (const Data::Progress::TemporalBoostInfo& boost : boosts)
        if (boost.type == Data::Boosts::BoostType::IncomeRate && boost.expireTime > now)
          incomeRateAhead = true;
      speed = incomeRateAhead ? targetSpeed_ : 1.0f;
    }
  }
  SetMusicSpeed(speed);
}

void MusicController::SetMusicSpeed(float speed) {
  targetSpeed_ = speed;
  if (smoothMusicSpeedCoroutine_) StopCoroutine(smoothMusicSpeedCoroutine_);
  smoothMusicSpeedCoroutine_ = StartCoroutine(SmoothMusicSpeed(speed));
}

engine::Routine MusicController::SmoothMusicSpeed(float target) {
  engine::AudioMixer* audioMixer = mixer.Get();
  if (!audioMixer) co_return;
  float current = 1.0f;
  audioMixer->GetFloat(MusicGroupPitch, current);
  for (float elapsed = 0.0f; elapsed < smoothingSeconds; elapsed += engine::Time::deltaTime()) {
    current = current + (target - current) * (elapsed / smoothingSeconds);
    audioMixer->SetFloat(MusicGroupPitch, current);
    co_await engine::NextFrame{};
  }
  audioMixer->SetFloat(MusicGroupPitch, target);
}

}  // namespace Audio
