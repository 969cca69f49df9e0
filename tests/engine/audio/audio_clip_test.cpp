// Clips from Ogg Vorbis files: the content's clips decode to what they should, and empty,
// truncated and hostile files give no clip, are reported once and play nothing.
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/audio_output.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/random/random_stream.h"
#include "tests/engine/audio/audio_test_support.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace audio_test {
namespace {

using engine::AudioClip;
using engine::LogLevel;

std::vector<uint8_t> ContentFile(const std::string& path) {
  std::ifstream in("content/resources/" + path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AudioClip, DecodesTheContentsClips) {
  AudioClip clip;
  std::string error;
  ASSERT_TRUE(clip.LoadOggVorbis(ContentFile("Audio/Ui/Click.ogg"), error)) << error;
  EXPECT_EQ(clip.channels(), 1);
  EXPECT_EQ(clip.frequency(), 44100);
  EXPECT_NEAR(clip.length(), 0.06f, 0.005f);
  ASSERT_TRUE(clip.LoadOggVorbis(ContentFile("Audio/Music/Loop1.ogg"), error)) << error;
  EXPECT_NEAR(clip.length(), 16 * 0.6f, 0.01f);  // four bars of four beats at 100 a minute
}

TEST(AudioClip, RefusesWhatIsNotAPlayableStream) {
  const std::vector<uint8_t> good = ContentFile("Audio/Bricks/Stone.ogg");
  ASSERT_GT(good.size(), 1000u);
  engine::RandomStream random(7);
  std::vector<uint8_t> noise(4096);
  for (uint8_t& b : noise)
    b = static_cast<uint8_t>(random.Range(0, 256));
  std::vector<uint8_t> fakeHeader = {'O', 'g', 'g', 'S'};
  fakeHeader.resize(300, 0xff);
  // The identification header with its body flipped: an Ogg page whose packet is no Vorbis.
  std::vector<uint8_t> brokenHeader = good;
  for (size_t i = 40; i < 60; ++i)
    brokenHeader[i] ^= 0x5a;
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"text", {'h', 'e', 'l', 'l', 'o'}},
      {"noise", noise},
      {"a page header and nothing else", fakeHeader},
      {"only the first page", std::vector<uint8_t>(good.begin(), good.begin() + 58)},
      {"a broken identification header", brokenHeader},
  };
  for (const auto& c : cases) {
    AudioClip clip;
    std::string error;
    EXPECT_FALSE(clip.LoadOggVorbis(c.bytes, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_TRUE(clip.empty()) << c.what;
    EXPECT_EQ(clip.length(), 0.0f) << c.what;
  }
  // Cut in the middle of its sound, a stream keeps what came before the cut, or nothing.
  AudioClip whole, half;
  std::string error;
  ASSERT_TRUE(whole.LoadOggVorbis(good, error));
  const std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  if (half.LoadOggVorbis(cut, error))
    EXPECT_LT(half.frames(), whole.frames());
  else
    EXPECT_TRUE(half.empty());
}

class AudioClipFiles : public testing_support::EngineFixture {};

TEST_F(AudioClipFiles, ABrokenFileIsReportedOnceAndPlaysNothing) {
  testing_support::TempDir content;
  std::filesystem::create_directories(content.Path() / "resources/Audio");
  std::ofstream(content.Path() / "resources/Audio/Broken.ogg") << "OggS but not really";
  std::ofstream(content.Path() / "resources/Audio/Empty.ogg");
  ResetEngine(content.Path());
  ASSERT_TRUE(engine::AudioOutput::OpenLoopback(48000));
  for (const std::string name : {"Audio/Broken", "Audio/Empty"}) {
    log_.Clear();
    AudioClip* clip = Engine().resources().Load<AudioClip>(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_TRUE(clip->empty());
    EXPECT_EQ(Engine().resources().Load<AudioClip>(name), clip);
    EXPECT_EQ(log_.Count(LogLevel::Warning), 1u) << name;
    EXPECT_TRUE(log_.HasPart(LogLevel::Warning, name.substr(6) + ".ogg plays nothing"));
    auto* source = engine::GameObject::Create("Source").AddComponent<engine::AudioSource>();
    source->clip = engine::Ref<AudioClip>(*clip);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
  }
  EXPECT_LT(Rms(engine::AudioOutput::Render(4800)), 1e-6);
}

}  // namespace
}  // namespace audio_test
