// Clips and the authored sound fields; decoding lives in the audio system's cache.
#include "platform/audio/AudioClip.h"
#include "platform/assets/Fields.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/ImaAdpcm.h"
#include "platform/base/Console.h"

namespace {
int32_t NextClipId() {
  static std::atomic<int32_t> next{1};
  return next.fetch_add(1);
}
}  // namespace

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<int16_t> samples)
    : clipName(std::move(name)),
      id(NextClipId()),
      sampleRate(frequency > 0 ? frequency : AudioSystem::kDefaultFrequency),
      channelCount(channels > 0 ? channels : 1),
      frameCount(static_cast<int64_t>(samples.size()) / channelCount),
      lengthSeconds(static_cast<float>(static_cast<double>(frameCount) / sampleRate)),
      data(std::move(samples)) {
  data.resize(static_cast<size_t>(frameCount * channelCount));  // drop a trailing partial frame
}

AudioClipRef AudioClip::FromSamples(std::string name, int frequency, int channels, std::vector<float> samples) {
  std::vector<int16_t> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    float v = samples[i];
    v = v != v ? 0.0f : std::clamp(v, -1.0f, 1.0f);  // NaN is silence
    pcm[i] = static_cast<int16_t>(std::lround(v * 32767.0f));
  }
  return FromPcm16(std::move(name), frequency, channels, std::move(pcm));
}

AudioClipRef AudioClip::FromPcm16(std::string name, int frequency, int channels, std::vector<int16_t> samples) {
  return std::make_shared<const AudioClip>(std::move(name), frequency, channels, std::move(samples));
}

AudioClipRef AudioClip::Deferred(std::string name, std::string path, int64_t dataOffset, int frequency, int channels,
                                 int64_t frames, int adpcmBlockBytes, int64_t dataBytes) {
  auto clip = std::make_shared<AudioClip>(std::move(name), frequency, channels, std::vector<int16_t>{});
  clip->frameCount = std::max<int64_t>(frames, 0);
  clip->lengthSeconds = static_cast<float>(static_cast<double>(clip->frameCount) / clip->sampleRate);
  clip->pending = true;
  clip->path = std::move(path);
  clip->dataOffset = dataOffset;
  clip->adpcmBlockBytes = adpcmBlockBytes;
  clip->adpcmBytes = dataBytes;
  return clip;
}

void AudioClip::Decode() const {
  if (!pending) return;
  pending = false;
  data.assign(static_cast<size_t>(frameCount * channelCount), 0);
  std::ifstream in(path, std::ios::binary);
  in.seekg(dataOffset);
  const auto unreadable = [&] {
    Console::LogError("Sound " + clipName + ": " + path + " could not be read; it plays silent");
  };
  if (adpcmBlockBytes > 0) {
    std::vector<uint8_t> coded(static_cast<size_t>(std::max<int64_t>(adpcmBytes, 0)));
    std::vector<int16_t> pcm;
    if (!in.read(reinterpret_cast<char*>(coded.data()), static_cast<std::streamsize>(coded.size())) ||
        !ImaAdpcm::Decode(coded, adpcmBlockBytes, frameCount, pcm)) {
      unreadable();
      return;
    }
    data = std::move(pcm);
    return;
  }
  // Sound files are little-endian, as is every machine the game runs on.
  in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size() * sizeof(int16_t)));
  if (!in) unreadable();
}

AudioClipRef AudioClip::Load(std::string_view name) {
  if (name.empty()) return nullptr;
  return AudioSystem::Global().LoadClip(name);
}

bool ReadClip(const Fields& fields, const char* key, AudioClipRef& out) {
  std::string name;
  if (!fields.Read(key, name)) return false;
  out = AudioClip::Load(name);
  return true;
}

bool ReadClipList(const Fields& fields, const char* key, std::vector<AudioClipRef>& out) {
  if (!fields.Has(key)) return false;
  const std::vector<Fields> entries = fields.List(key);
  if (!fields.IsList(key)) return false;  // reported by List
  std::vector<AudioClipRef> clips;
  for (const Fields& entry : entries) {
    // A bad entry keeps its place, empty, so that the indices stay those of the authored list.
    const nlohmann::json& e = entry.json();
    if (!e.is_string()) fields.MistypedEntry(key, clips.size(), "a sound name");
    clips.push_back(e.is_string() ? AudioClip::Load(e.get<std::string>()) : nullptr);
  }
  out = std::move(clips);
  return true;
}
