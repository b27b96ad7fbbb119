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
// Ids start at 1 and go up by one for each constructed clip; the atomic counter keeps them
// distinct even when clips are built on several threads at once.
int32_t NextClipId() {
  static std::atomic<int32_t> next{1};
  return next.fetch_add(1);
}
}  // namespace

// The initialisers run in the order the header declares the members: rate and channel count are
// made positive before anything divides by them, and the samples are counted before data takes
// them. Reordering those members would break this.
AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<int16_t> samples)
    : clipName(std::move(name)),
      id(NextClipId()),
      sampleRate(frequency > 0 ? frequency : AudioSystem::kDefaultFrequency),
      channelCount(channels > 0 ? channels : 1),
      frameCount(static_cast<int64_t>(samples.size()) / channelCount),
      lengthSeconds(static_cast<float>(static_cast<double>(frameCount) / sampleRate)),
      data(std::move(samples)) {
  // With 2 channels, 7 samples make 3 frames, so data shrinks to 6.
  data.resize(static_cast<size_t>(frameCount * channelCount));  // drop a trailing partial frame
}

AudioClipRef AudioClip::FromSamples(std::string name, int frequency, int channels, std::vector<float> samples) {
  std::vector<int16_t> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    float v = samples[i];
    // NaN is tested first because clamp would pass it through. Clamping must come before the
    // scaling: 1.5 would otherwise become 49151, too large for 16 bits.
    v = v != v ? 0.0f : std::clamp(v, -1.0f, 1.0f);  // NaN is silence
    // Full scale maps to -32767 and 32767, and 0.5 rounds to 16384.
    pcm[i] = static_cast<int16_t>(std::lround(v * 32767.0f));
  }
  return FromPcm16(std::move(name), frequency, channels, std::move(pcm));
}

AudioClipRef AudioClip::FromPcm16(std::string name, int frequency, int channels, std::vector<int16_t> samples) {
  return std::make_shared<const AudioClip>(std::move(name), frequency, channels, std::move(samples));
}

AudioClipRef AudioClip::Deferred(std::string name, std::string path, int64_t dataOffset, int frequency, int channels,
                                 int64_t frames, int adpcmBlockBytes, int64_t dataBytes) {
  // Built non-const because the constructor, given no samples, sets zero frames and zero length;
  // both are then overwritten from the caller's figures.
  auto clip = std::make_shared<AudioClip>(std::move(name), frequency, channels, std::vector<int16_t>{});
  clip->frameCount = std::max<int64_t>(frames, 0);
  // Divides by the clip's own rate, which the constructor has already made positive, not by the
  // raw argument. 441000 frames at 44100 give 10 seconds.
  clip->lengthSeconds = static_cast<float>(static_cast<double>(clip->frameCount) / clip->sampleRate);
  clip->path = std::move(path);
  clip->dataOffset = dataOffset;
  clip->adpcmBlockBytes = adpcmBlockBytes;
  clip->adpcmBytes = dataBytes;
  return clip;
}

AudioClipRef AudioClip::Playable(const AudioClipRef& clip) {
  if (!clip || !clip->IsDeferred()) return clip;
  // While some voice still holds the samples, they are shared and the file is not read again.
  if (AudioClipRef held = clip->loaded.lock()) return held;
  const size_t count = static_cast<size_t>(clip->frameCount * clip->channelCount);
  std::vector<int16_t> samples(count, 0);
  std::ifstream in(clip->path, std::ios::binary);
  in.seekg(clip->dataOffset);
  bool read = false;
  if (clip->adpcmBlockBytes > 0) {
    std::vector<uint8_t> coded(static_cast<size_t>(std::max<int64_t>(clip->adpcmBytes, 0)));
    std::vector<int16_t> pcm;
    // A file that failed to open, a failed seek and a short read all leave the stream failed, so
    // this one test covers them and decoding only sees a complete buffer.
    read = in.read(reinterpret_cast<char*>(coded.data()), static_cast<std::streamsize>(coded.size())) &&
           ImaAdpcm::Decode(coded, clip->adpcmBlockBytes, clip->frameCount, pcm);
    if (read) samples = std::move(pcm);
  } else {
    // Sound files are little-endian, as is every machine the game runs on.
    read = static_cast<bool>(
        in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(count * sizeof(int16_t))));
  }
  if (!read) {
    Console::LogError("Sound " + clip->clipName + ": " + clip->path + " could not be read; it plays silent");
    // Overwrites whatever a short read left behind and keeps the full frame count, so the silence
    // lasts as long as the sound would have.
    samples.assign(count, 0);
  }
  auto held = std::make_shared<AudioClip>(clip->clipName, clip->sampleRate, clip->channelCount, std::move(samples));
  // The constructor gave the samples an id of their own; taking the deferred clip's id keeps both
  // under one identity.
  held->id = clip->id;
  // A weak reference, so the deferred clip itself does not keep the samples in memory.
  clip->loaded = held;
  return held;
}

AudioClipRef AudioClip::Load(std::string_view name) {
  if (name.empty()) return nullptr;
  return AudioSystem::Global().LoadClip(name);
}

// True means the key held a text, not that a sound was found: `out` may still become null.
bool ReadClip(const Fields& fields, const char* key, AudioClipRef& out) {
  std::string name;
  if (!fields.Read(key, name)) return false;
  out = AudioClip::Load(name);
  return true;
}

bool ReadClipList(const Fields& fields, const char* key, std::vector<AudioClipRef>& out) {
  if (!fields.Has(key)) return false;
  const std::vector<Fields> entries = fields.List(key);
  // List gives nothing both for an empty list and for a value that is no list. This check tells
  // them apart, so an authored empty list clears `out`.
  if (!fields.IsList(key)) return false;  // reported by List
  std::vector<AudioClipRef> clips;
  for (const Fields& entry : entries) {
    // A bad entry keeps its place, empty, so that the indices stay those of the authored list.
    const nlohmann::json& e = entry.json();
    // One clip is pushed per entry, so the current size is the index of this entry.
    if (!e.is_string()) fields.MistypedEntry(key, clips.size(), "a sound name");
    clips.push_back(e.is_string() ? AudioClip::Load(e.get<std::string>()) : nullptr);
  }
  out = std::move(clips);
  return true;
}
