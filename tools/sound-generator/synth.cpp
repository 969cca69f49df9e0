#include "tools/sound-generator/synth.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace sound_generator {
namespace {

constexpr double kTau = 2.0 * std::numbers::pi;

// xorshift32: the noise is part of the description, so it must not depend on the library.
struct Noise {
  uint32_t state;
  double Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483648.0 - 1.0;
  }
};

double Oscillator(Wave wave, double phase, Noise& noise) {
  const double cycle = phase / kTau - std::floor(phase / kTau);
  switch (wave) {
    case Wave::Sine:
      return std::sin(phase);
    case Wave::Triangle:
      return 1.0 - 4.0 * std::abs(cycle - 0.5);
    case Wave::Square:
      return cycle < 0.5 ? 1.0 : -1.0;
    case Wave::Noise:
      return noise.Next();
  }
  return 0.0;
}

double MidiHz(int32_t note) {
  return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Adds one layer into `out` from `at`, wrapping past the end when `wrap` is set.
void AddLayer(std::vector<double>& out, size_t at, const Layer& layer, Noise& noise, bool wrap) {
  const auto frames = static_cast<size_t>(layer.seconds * kRate);
  const double ratio = layer.endHz / layer.startHz;
  const double alpha = layer.lowPass > 0.0 ? 1.0 - std::exp(-kTau * layer.lowPass / kRate) : 1.0;
  double phase = 0.0, filtered = 0.0;
  for (size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double hz = layer.startHz * std::pow(ratio, t / layer.seconds);
    phase += kTau * hz / kRate;
    double envelope = layer.attack > 0.0 ? std::min(t / layer.attack, 1.0) : 1.0;
    envelope *= std::exp(-std::max(t - layer.attack, 0.0) / layer.decay);
    // The last 5 ms fade out so no layer ends with a click.
    envelope *= std::min(1.0, (layer.seconds - t) / 0.005);
    filtered += alpha * (Oscillator(layer.wave, phase, noise) - filtered);
    size_t index = at + i;
    if (index >= out.size()) {
      if (!wrap) break;
      index %= out.size();
    }
    out[index] += layer.gain * envelope * filtered;
  }
}

std::vector<float> Normalised(const std::vector<double>& mix, double peak) {
  double highest = 0.0;
  for (double s : mix)
    highest = std::max(highest, std::abs(s));
  const double scale = highest > 0.0 ? peak / highest : 0.0;
  std::vector<float> out(mix.size());
  for (size_t i = 0; i < mix.size(); ++i)
    out[i] = static_cast<float>(mix[i] * scale);
  return out;
}

}  // namespace

std::vector<float> Render(const Effect& effect) {
  std::vector<double> mix(static_cast<size_t>(effect.seconds * kRate), 0.0);
  Noise noise{effect.seed};
  for (const Layer& layer : effect.layers)
    AddLayer(mix, static_cast<size_t>(layer.start * kRate), layer, noise, false);
  return Normalised(mix, 0.7);
}

std::vector<float> Render(const MusicLoop& loop) {
  const double beat = 60.0 / loop.bpm;
  const double eighth = beat / 2.0;
  const auto length = static_cast<size_t>(loop.bars * 4 * beat * kRate);
  std::vector<double> mix(length, 0.0);
  Noise noise{loop.seed};
  for (int32_t bar = 0; bar < loop.bars; ++bar) {
    const std::vector<int32_t>& chord = loop.chords[static_cast<size_t>(bar) % loop.chords.size()];
    const double barStart = bar * 4 * beat;
    for (size_t e = 0; e < 8; ++e) {
      const int32_t pick = loop.arpeggio[e % loop.arpeggio.size()];
      const int32_t note = chord[static_cast<size_t>(pick) % chord.size()];
      // Every other eighth a little softer, so the arpeggio has a pulse.
      const double accent = e % 2 == 0 ? 1.0 : 0.75;
      const double hz = MidiHz(note);
      const Layer lead{loop.lead,
                       hz,
                       hz,
                       0.0,
                       0.9,
                       0.006,
                       0.28,
                       loop.leadGain * accent,
                       loop.lead == Wave::Sine ? 0.0 : 2400.0};
      AddLayer(mix, static_cast<size_t>((barStart + e * eighth) * kRate), lead, noise, true);
      const Layer octave{Wave::Sine, hz * 2.0, hz * 2.0, 0.0,
                         0.5,        0.004,    0.12,     loop.leadGain * 0.25 * accent,
                         0.0};
      AddLayer(mix, static_cast<size_t>((barStart + e * eighth) * kRate), octave, noise, true);
      const Layer hat{Wave::Noise, 1.0,   1.0,   0.0,
                      0.06,        0.001, 0.012, loop.hatGain * (e % 2 == 1 ? 1.0 : 0.5),
                      9000.0};
      AddLayer(mix, static_cast<size_t>((barStart + e * eighth) * kRate), hat, noise, true);
    }
    const double root = MidiHz(chord.front() - 12);
    for (int32_t b = 0; b < 4; b += 2) {
      const Layer bass{Wave::Triangle, root, root,          0.0,  beat * 1.9,
                       0.01,           0.5,  loop.bassGain, 600.0};
      AddLayer(mix, static_cast<size_t>((barStart + b * beat) * kRate), bass, noise, true);
    }
  }
  return Normalised(mix, 0.6);
}

std::vector<uint8_t> EncodeOggVorbis(const std::vector<float>& samples, float quality) {
  std::vector<uint8_t> out;
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, 1, kRate, quality) != 0) {
    vorbis_info_clear(&info);
    return out;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "ENCODER", "sound-generator");
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 0x746f7772);  // a fixed serial: the same bytes every run
  ogg_page page;
  ogg_packet packet;
  auto append = [&out](const ogg_page& p) {
    out.insert(out.end(), p.header, p.header + p.header_len);
    out.insert(out.end(), p.body, p.body + p.body_len);
  };
  {
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    while (ogg_stream_flush(&stream, &page) != 0)
      append(page);
  }
  size_t written = 0;
  bool end = false;
  while (!end) {
    const size_t count = std::min<size_t>(4096, samples.size() - written);
    if (count == 0) {
      vorbis_analysis_wrote(&dsp, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
      std::memcpy(buffer[0], samples.data() + written, count * sizeof(float));
      vorbis_analysis_wrote(&dsp, static_cast<int>(count));
      written += count;
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          append(page);
          if (ogg_page_eos(&page)) end = true;
        }
      }
    }
    if (count == 0 && !end) {
      // Everything is written; the last page comes with the end of stream.
      while (ogg_stream_flush(&stream, &page) != 0)
        append(page);
      end = true;
    }
  }
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

std::vector<File> GenerateAll() {
  std::vector<File> files;
  for (const Effect& effect : DefaultEffects())
    files.push_back({"resources/" + effect.path + ".ogg", EncodeOggVorbis(Render(effect), 0.3f)});
  for (const MusicLoop& loop : DefaultMusic())
    files.push_back({"resources/" + loop.path + ".ogg", EncodeOggVorbis(Render(loop), 0.1f)});
  return files;
}

}  // namespace sound_generator
