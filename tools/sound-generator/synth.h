// Samples of the descriptions (mono, kRate) and their Ogg Vorbis files, the same bytes on
// every run: the encoder gets a fixed stream serial and the noise its own seeded generator.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/sound-generator/description.h"

namespace sound_generator {

std::vector<float> Render(const Effect& effect);
/// Loops seamlessly: notes that ring past the end continue at the start.
std::vector<float> Render(const MusicLoop& loop);
/// Encodes mono samples at kRate; empty on failure.
std::vector<uint8_t> EncodeOggVorbis(const std::vector<float>& samples, float quality);

struct File {
  std::string path;  // relative to the content folder
  std::vector<uint8_t> bytes;
};
/// Every generated file of the default content.
std::vector<File> GenerateAll();

}  // namespace sound_generator
