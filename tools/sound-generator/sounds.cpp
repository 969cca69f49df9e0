// The game's sounds. Bricks are short knocks whose colour follows the material; currency
// sounds are coin and gem chimes; the music is three calm loops in major keys.
#include "tools/sound-generator/description.h"

namespace sound_generator {
namespace {

Layer Tone(Wave wave, double startHz, double endHz, double start, double seconds, double decay,
           double gain, double lowPass = 0.0) {
  return Layer{wave, startHz, endHz, start, seconds, 0.002, decay, gain, lowPass};
}

Layer Burst(double start, double seconds, double decay, double gain, double lowPass) {
  return Layer{Wave::Noise, 1.0, 1.0, start, seconds, 0.001, decay, gain, lowPass};
}

// A bell of inharmonic partials, each quieter and shorter than the one below.
std::vector<Layer> Bell(double hz, double start, double decay, double gain) {
  return {Tone(Wave::Sine, hz, hz, start, decay * 6, decay, gain),
          Tone(Wave::Sine, hz * 2.76, hz * 2.76, start, decay * 4, decay * 0.5, gain * 0.35),
          Tone(Wave::Sine, hz * 5.4, hz * 5.4, start, decay * 3, decay * 0.25, gain * 0.15)};
}

std::vector<Layer> Join(std::vector<std::vector<Layer>> parts) {
  std::vector<Layer> all;
  for (auto& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

}  // namespace

const std::vector<Effect>& DefaultEffects() {
  static const std::vector<Effect> effects = {
      // One knock per element kind.
      {"Audio/Bricks/Brick",
       0.18,
       {Tone(Wave::Sine, 210, 130, 0, 0.18, 0.045, 0.8), Burst(0, 0.05, 0.012, 0.35, 1800)},
       11},
      {"Audio/Bricks/Stone",
       0.2,
       {Tone(Wave::Sine, 150, 95, 0, 0.2, 0.05, 0.8), Burst(0, 0.07, 0.02, 0.5, 900)},
       12},
      {"Audio/Bricks/Wood",
       0.16,
       {Tone(Wave::Sine, 560, 410, 0, 0.16, 0.035, 0.7),
        Tone(Wave::Triangle, 1120, 900, 0, 0.05, 0.01, 0.2, 3000),
        Burst(0, 0.03, 0.006, 0.2, 4000)},
       13},
      {"Audio/Bricks/Metal", 0.45,
       Join({Bell(1180, 0, 0.07, 0.6), {Burst(0, 0.02, 0.004, 0.2, 6000)}}), 14},
      {"Audio/Bricks/Glass", 0.5, Join({Bell(2090, 0, 0.08, 0.5), Bell(3140, 0.01, 0.05, 0.2)}),
       15},
      {"Audio/Bricks/Crystal", 0.6,
       Join({Bell(1568, 0, 0.1, 0.45), Bell(2349, 0.03, 0.08, 0.25), Bell(3136, 0.06, 0.06, 0.15)}),
       16},
      {"Audio/Bricks/Roof",
       0.16,
       {Tone(Wave::Sine, 320, 230, 0, 0.16, 0.03, 0.7), Burst(0, 0.05, 0.015, 0.4, 2600)},
       17},
      // A building completed: a rising major arpeggio with a shimmer.
      {"Audio/BuildingDone", 1.4,
       Join({Bell(523.25, 0.0, 0.18, 0.5),
             Bell(659.25, 0.1, 0.18, 0.5),
             Bell(783.99, 0.2, 0.18, 0.5),
             Bell(1046.5, 0.3, 0.25, 0.6),
             {Tone(Wave::Triangle, 261.63, 261.63, 0.3, 1.1, 0.35, 0.3, 1500)}}),
       21},
      // Currency: coins ring, gems sparkle; retain is brighter than release.
      {"Audio/Currency/SoftRetain", 0.3,
       Join({Bell(1320, 0, 0.05, 0.5), Bell(1980, 0.04, 0.05, 0.4)}), 31},
      {"Audio/Currency/SoftRelease", 0.3,
       Join({Bell(1980, 0, 0.05, 0.4), Bell(1320, 0.04, 0.05, 0.5)}), 32},
      {"Audio/Currency/HardRetain", 0.45,
       Join(
           {Bell(1046.5, 0, 0.07, 0.4), Bell(1568, 0.04, 0.07, 0.4), Bell(2093, 0.08, 0.07, 0.35)}),
       33},
      {"Audio/Currency/HardRelease", 0.45,
       Join(
           {Bell(2093, 0, 0.07, 0.35), Bell(1568, 0.04, 0.07, 0.4), Bell(1046.5, 0.08, 0.07, 0.4)}),
       34},
      // The user interface: a light click, and a dull one for a control that is not active.
      {"Audio/Ui/Click",
       0.06,
       {Tone(Wave::Sine, 1100, 700, 0, 0.06, 0.012, 0.6), Burst(0, 0.01, 0.002, 0.15, 7000)},
       41},
      {"Audio/Ui/ClickInactive",
       0.12,
       {Tone(Wave::Square, 190, 150, 0, 0.12, 0.03, 0.35, 700),
        Tone(Wave::Sine, 95, 80, 0, 0.12, 0.04, 0.5)},
       42},
      // The roulette: a ratchet tick, and a rattle when it shakes.
      {"Audio/Roulette/Tick",
       0.05,
       {Burst(0, 0.02, 0.003, 0.5, 5000), Tone(Wave::Sine, 2400, 2000, 0, 0.05, 0.006, 0.3)},
       51},
      {"Audio/Roulette/Shake",
       0.45,
       {Burst(0.0, 0.08, 0.02, 0.5, 2500), Burst(0.07, 0.08, 0.02, 0.45, 2800),
        Burst(0.14, 0.08, 0.02, 0.5, 2300), Burst(0.21, 0.08, 0.02, 0.4, 2700),
        Burst(0.28, 0.08, 0.02, 0.35, 2500), Burst(0.35, 0.08, 0.02, 0.25, 2600)},
       52},
      // A boost starts: a rising sweep under a sparkle.
      {"Audio/Boosts/Activate", 0.8,
       Join({{Tone(Wave::Triangle, 330, 990, 0, 0.45, 0.3, 0.45, 3000),
              Tone(Wave::Sine, 660, 1980, 0, 0.45, 0.3, 0.2)},
             Bell(1568, 0.35, 0.1, 0.35),
             Bell(2093, 0.42, 0.1, 0.3)}),
       61},
      // A decoration appears: a soft pop and a chime.
      {"Audio/Decorations/Appear", 0.7,
       Join({{Tone(Wave::Sine, 180, 420, 0, 0.08, 0.03, 0.6), Burst(0, 0.04, 0.01, 0.2, 3000)},
             Bell(880, 0.05, 0.12, 0.4),
             Bell(1318.5, 0.1, 0.12, 0.3)}),
       71},
  };
  return effects;
}

const std::vector<MusicLoop>& DefaultMusic() {
  static const std::vector<MusicLoop> music = {
      {"Audio/Music/Loop1",
       100,
       4,
       {{60, 64, 67, 72}, {57, 60, 64, 69}, {53, 57, 60, 65}, {55, 59, 62, 67}},
       {0, 1, 2, 3, 2, 1, 2, 1},
       Wave::Triangle,
       0.22,
       0.3,
       0.04,
       81},
      {"Audio/Music/Loop2",
       112,
       4,
       {{55, 59, 62, 67}, {52, 55, 59, 64}, {48, 52, 55, 60}, {50, 54, 57, 62}},
       {0, 2, 1, 3, 0, 2, 3, 2},
       Wave::Sine,
       0.26,
       0.3,
       0.035,
       82},
      {"Audio/Music/Loop3",
       92,
       4,
       {{53, 57, 60, 65}, {50, 53, 57, 62}, {46, 50, 53, 58}, {48, 52, 55, 60}},
       {0, 1, 2, 1, 3, 2, 1, 2},
       Wave::Square,
       0.14,
       0.32,
       0.03,
       83},
  };
  return music;
}

}  // namespace sound_generator
