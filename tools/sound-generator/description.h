// The compact descriptions of the game's sounds: each effect is a few layers of a tone or of
// noise with a pitch sweep and an envelope; each music loop is a chord progression played as an
// arpeggio over a bass line and a soft hi-hat. synth.cpp turns them into samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sound_generator {

constexpr int32_t kRate = 44100;

enum class Wave { Sine, Triangle, Square, Noise };

struct Layer {
  Wave wave = Wave::Sine;
  double startHz = 440.0, endHz = 440.0;  // swept exponentially over the layer
  double start = 0.0, seconds = 0.1;      // within the sound
  double attack = 0.005;                  // linear rise, seconds
  double decay = 0.05;                    // exponential fall's time constant, seconds
  double gain = 0.5;
  double lowPass = 0.0;  // one-pole low-pass on the layer, Hz (0: none)
};

struct Effect {
  std::string path;  // under content/resources, without ".ogg"
  double seconds = 0.2;
  std::vector<Layer> layers;
  uint32_t seed = 1;
};

struct MusicLoop {
  std::string path;
  double bpm = 100.0;
  int32_t bars = 4;                          // of four beats; one chord a bar
  std::vector<std::vector<int32_t>> chords;  // MIDI notes of each bar's chord, low to high
  std::vector<int32_t> arpeggio;             // indices into the chord, one per eighth note
  Wave lead = Wave::Triangle;
  double leadGain = 0.22, bassGain = 0.3, hatGain = 0.04;
  uint32_t seed = 1;
};

const std::vector<Effect>& DefaultEffects();
const std::vector<MusicLoop>& DefaultMusic();

}  // namespace sound_generator
