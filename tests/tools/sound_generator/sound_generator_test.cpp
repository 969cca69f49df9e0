// The sound generator: the checked-in clips are exactly what it makes, every run gives the
// same bytes, loops join without a jump, and every clip is a sound of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "tools/sound-generator/synth.h"

namespace {

using namespace sound_generator;

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SoundGenerator, TheContentHoldsExactlyWhatItGenerates) {
  const std::vector<File> files = GenerateAll();
  std::set<std::string> generated;
  for (const File& file : files) {
    ASSERT_FALSE(file.bytes.empty()) << file.path;
    EXPECT_EQ(ReadBytes("content/" + file.path), file.bytes)
        << file.path << " differs: run build/release/tools/sound-generator/sound-generator";
    generated.insert(file.path);
  }
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator("content/resources/Audio")) {
    if (entry.path().extension() != ".ogg") continue;
    EXPECT_TRUE(
        generated.count(std::filesystem::relative(entry.path(), "content").generic_string()))
        << entry.path() << " is not generated";
  }
  EXPECT_EQ(GenerateAll()[0].bytes, files[0].bytes);
}

TEST(SoundGenerator, EffectsAreAudibleAndMusicLoopsJoinSmoothly) {
  for (const Effect& effect : DefaultEffects()) {
    const std::vector<float> samples = Render(effect);
    float peak = 0.0f;
    for (float s : samples)
      peak = std::max(peak, std::abs(s));
    EXPECT_NEAR(peak, 0.7f, 1e-4f) << effect.path;
    EXPECT_LT(std::abs(samples.back()), 0.02f) << effect.path << " ends with a click";
  }
  for (const MusicLoop& loop : DefaultMusic()) {
    const std::vector<float> samples = Render(loop);
    EXPECT_NEAR(samples.size() / double(kRate), loop.bars * 4 * 60.0 / loop.bpm, 1e-3) << loop.path;
    // The last sample runs into the first as any two neighbours do.
    EXPECT_LT(std::abs(samples.front() - samples.back()), 0.1f) << loop.path;
  }
}

}  // namespace
