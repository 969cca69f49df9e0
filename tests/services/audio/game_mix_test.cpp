// The game's own mix, as the window would play it with sound and music switched on: a music
// loop under a stream of brick sounds and a completed building, rendered through the loopback
// device into a WAV file (kept at $TOWER_MIX_WAV when set) and measured: audible, never
// clipping, the music still there between the bricks, and the bricks above it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "engine/audio/audio_output.h"
#include "engine/core/resources.h"
#include "engine/io/storage.h"
#include "engine/random/random.h"
#include "services/audio/audio_controller.h"
#include "services/audio/music_controller.h"
#include "tests/engine/audio/audio_test_support.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace services_test {
namespace {

using Audio::AudioController;

void WriteWav(const std::filesystem::path& path, const std::vector<float>& stereo, int32_t rate) {
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&out](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const auto bytes = static_cast<uint32_t>(stereo.size() * 2);
  out.write("RIFF", 4);
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(2);
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate) * 4);
  u16(4);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  for (float s : stereo)
    u16(static_cast<uint16_t>(
        static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767))));
}

class GameMixTest : public testing_support::EngineFixture {
 protected:
  GameMixTest() {
    MainScene();
    engine::Storage::SetDataDirectory(Engine(), data_.Path());
    engine::Random::InitState(3);
  }
  testing_support::TempDir data_;
};

TEST_F(GameMixTest, MusicUnderBricksIsAudibleAndNeverClips) {
  ASSERT_TRUE(engine::AudioOutput::OpenLoopback(48000));
  AudioController::SetSoundEnabled(true);
  AudioController::SetMusicEnabled(true);
  AudioController* audio = AudioController::Instance();
  ASSERT_NE(audio, nullptr);
  audio->Init();
  Audio::MusicController* music = Audio::MusicController::Instance();
  ASSERT_NE(music, nullptr);
  ASSERT_NE(music->ActiveTrack(), nullptr);
  StepFrames(10);

  std::vector<float> mix;
  auto render = [&mix](double seconds) {
    const std::vector<float> part =
        engine::AudioOutput::Render(static_cast<int32_t>(seconds * 48000));
    mix.insert(mix.end(), part.begin(), part.end());
  };
  render(1.0);  // the music alone
  const std::vector<std::string> bricks = {"Audio/Bricks/Stone", "Audio/Bricks/Wood",
                                           "Audio/Bricks/Glass", "Audio/Bricks/Metal"};
  for (int i = 0; i < 20; ++i) {
    audio->PlaySound(std::vector<std::string>{bricks[static_cast<size_t>(i) % bricks.size()]},
                     AudioController::SoundGroup::Gameplay, false);
    StepFrames(9);
    render(0.15);
  }
  audio->PlayUniqueSound(std::vector<std::string>{"Audio/BuildingDone"},
                         AudioController::SoundGroup::Gameplay, false);
  StepFrames(1);
  render(1.5);

  if (const char* keep = std::getenv("TOWER_MIX_WAV")) WriteWav(keep, mix, 48000);
  WriteWav(data_.Path() / "mix.wav", mix, 48000);
  EXPECT_GT(std::filesystem::file_size(data_.Path() / "mix.wav"), 44u + mix.size());

  float peak = 0.0f;
  for (float s : mix)
    peak = std::max(peak, std::abs(s));
  EXPECT_LT(peak, 0.99f) << "the mix clips";
  const std::vector<float> musicAlone(mix.begin(), mix.begin() + 96000);
  const std::vector<float> withBricks(mix.begin() + 96000, mix.begin() + 96000 + 20 * 14400);
  const double musicRms = audio_test::Rms(musicAlone);
  const double bricksRms = audio_test::Rms(withBricks);
  EXPECT_GT(musicRms, 0.02) << "the music is too quiet";
  EXPECT_LT(musicRms, 0.3);
  EXPECT_GT(bricksRms, musicRms * 1.05) << "the bricks do not stand out";
}

}  // namespace
}  // namespace services_test
