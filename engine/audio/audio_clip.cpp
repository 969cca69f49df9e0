#include "engine/audio/audio_clip.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/core/resource_file_loaders.h"
#include "engine/log/log.h"

ENGINE_REGISTER_TYPE(engine::AudioClip, "Engine.AudioClip")

namespace engine {
namespace {

// vorbisfile reads through these callbacks from the bytes in memory.
struct MemoryStream {
  std::span<const uint8_t> bytes;
  size_t position = 0;
};

size_t ReadMemory(void* out, size_t size, size_t count, void* source) {
  auto* stream = static_cast<MemoryStream*>(source);
  if (size == 0) return 0;
  const size_t left = stream->bytes.size() - stream->position;
  const size_t items = std::min(count, left / size);
  std::memcpy(out, stream->bytes.data() + stream->position, items * size);
  stream->position += items * size;
  return items;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
  auto* stream = static_cast<MemoryStream*>(source);
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(stream->position);
  if (whence == SEEK_END) base = static_cast<ogg_int64_t>(stream->bytes.size());
  const ogg_int64_t target = base + offset;
  if (target < 0 || target > static_cast<ogg_int64_t>(stream->bytes.size())) return -1;
  stream->position = static_cast<size_t>(target);
  return 0;
}

long TellMemory(void* source) {
  return static_cast<long>(static_cast<MemoryStream*>(source)->position);
}

struct VorbisFileCloser {
  void operator()(OggVorbis_File* file) const {
    ov_clear(file);
    delete file;
  }
};

std::unique_ptr<DataAsset> LoadOggFile(const std::filesystem::path& file, bool strict,
                                       std::string& error) {
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes;
  std::string reason;
  if (!in) {
    reason = "cannot read the file";
  } else {
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  auto clip = std::make_unique<AudioClip>();
  if (reason.empty() && clip->LoadOggVorbis(bytes, reason)) return clip;
  if (strict) {
    error = reason;
    return nullptr;
  }
  // The resource cache keeps the empty clip, so the file is reported once per run.
  Log::Warning("AudioClip: " + file.filename().string() + " plays nothing: " + reason);
  return std::make_unique<AudioClip>();
}

const bool kOggRegistered = [] {
  RegisterResourceFileLoader(".ogg", &LoadOggFile);
  return true;
}();

}  // namespace

AudioClip::AudioClip(std::vector<int16_t> samples, int32_t channels, int32_t frequency)
    : samples_(std::move(samples)), channels_(channels), frequency_(frequency) {
  if (channels_ < 1 || channels_ > 2 || frequency_ <= 0) {
    samples_.clear();
    channels_ = 0;
    frequency_ = 0;
  }
  samples_.resize(samples_.size() - samples_.size() % std::max(channels_, 1));
}

bool AudioClip::LoadOggVorbis(std::span<const uint8_t> bytes, std::string& error) {
  samples_.clear();
  channels_ = 0;
  frequency_ = 0;
  if (bytes.empty()) {
    error = "the file is empty";
    return false;
  }
  MemoryStream stream{bytes, 0};
  const ov_callbacks callbacks{&ReadMemory, &SeekMemory, nullptr, &TellMemory};
  std::unique_ptr<OggVorbis_File, VorbisFileCloser> vf(new OggVorbis_File{});
  if (ov_open_callbacks(&stream, vf.get(), nullptr, 0, callbacks) != 0) {
    // ov_open_callbacks leaves nothing to clear when it fails.
    std::memset(vf.get(), 0, sizeof(OggVorbis_File));
    error = "not an Ogg Vorbis stream";
    return false;
  }
  const vorbis_info* info = ov_info(vf.get(), -1);
  if (!info || info->channels < 1 || info->channels > 2) {
    error = "only mono and stereo clips are played";
    return false;
  }
  if (info->rate < 8000 || info->rate > 192000) {
    error = "unsupported sample rate";
    return false;
  }
  const int32_t channels = info->channels;
  const int32_t frequency = static_cast<int32_t>(info->rate);
  const auto maxSamples = static_cast<size_t>(kMaxSeconds * frequency * channels);
  std::vector<int16_t> samples;
  std::vector<char> chunk(16384);
  for (;;) {
    int section = 0;
    const long read =
        ov_read(vf.get(), chunk.data(), static_cast<int>(chunk.size()), 0, 2, 1, &section);
    if (read == 0) break;
    if (read == OV_HOLE) continue;  // a gap in the data: the rest still plays
    if (read < 0) {
      error = "the stream is corrupt";
      return false;
    }
    if (const vorbis_info* now = ov_info(vf.get(), section);
        !now || now->channels != channels || now->rate != frequency) {
      error = "the stream changes its format";
      return false;
    }
    const size_t count = static_cast<size_t>(read) / sizeof(int16_t);
    if (samples.size() + count > maxSamples) {
      error = "the clip is too long";
      return false;
    }
    const size_t at = samples.size();
    samples.resize(at + count);
    std::memcpy(samples.data() + at, chunk.data(), count * sizeof(int16_t));
  }
  samples.resize(samples.size() - samples.size() % static_cast<size_t>(channels));
  if (samples.empty()) {
    error = "the stream holds no sound";
    return false;
  }
  samples_ = std::move(samples);
  channels_ = channels;
  frequency_ = frequency;
  return true;
}

}  // namespace engine
