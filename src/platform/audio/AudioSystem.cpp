// The SDL output device, the null device and the voice mixer; WAV decoding through SDL.
#include "platform/audio/AudioSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/assets/AssetDatabase.h"
#include "platform/audio/ImaAdpcm.h"
#include "platform/base/Console.h"
#include "platform/base/GameContext.h"
#include "platform/scene/Engine.h"

struct AudioSystem::Device {
  SDL_AudioDeviceID id = 0;
};

namespace {
// Files this long (music) are read when first played rather than at load: start-up and memory stay with
// the sounds in use.
constexpr int64_t kDeferredBytes = 256 * 1024;

uint32_t Le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Where a WAV file keeps its samples and how they are coded, from its chunks.
struct WavLayout {
  int format = 0, channels = 0, rate = 0, bits = 0, blockBytes = 0;
  int64_t factFrames = -1;  // the sample count a coded file states
  int64_t dataOffset = -1, dataBytes = 0;
};

// False for anything that is not a RIFF WAVE with a format and a data chunk.
bool ReadWavLayout(std::ifstream& in, int64_t size, WavLayout& out) {
  unsigned char riff[12];
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
      std::memcmp(riff + 8, "WAVE", 4) != 0)
    return false;
  bool haveFormat = false;
  for (int64_t at = 12; at + 8 <= size;) {
    unsigned char head[8];
    in.seekg(at);
    if (!in.read(reinterpret_cast<char*>(head), 8)) return false;
    const int64_t length = Le32(head + 4);
    const int64_t body = at + 8;
    if (std::memcmp(head, "fmt ", 4) == 0 && length >= 16) {
      unsigned char fmt[16];
      if (!in.read(reinterpret_cast<char*>(fmt), 16)) return false;
      out.format = Le16(fmt);
      out.channels = Le16(fmt + 2);
      out.rate = static_cast<int>(Le32(fmt + 4));
      out.blockBytes = Le16(fmt + 12);
      out.bits = Le16(fmt + 14);
      haveFormat = true;
    } else if (std::memcmp(head, "fact", 4) == 0 && length >= 4) {
      unsigned char fact[4];
      if (!in.read(reinterpret_cast<char*>(fact), 4)) return false;
      out.factFrames = Le32(fact);
    } else if (std::memcmp(head, "data", 4) == 0 && out.dataOffset < 0) {
      out.dataOffset = body;
      out.dataBytes = std::min(length, size - body);  // a truncated file plays what it holds
    }
    at = body + length + (length & 1);  // chunks are padded to an even length
  }
  return haveFormat && out.dataOffset >= 0;
}

bool IsMonoImaAdpcm(const WavLayout& w) {
  return w.format == ImaAdpcm::kWavFormatTag && w.channels == 1 && w.bits == 4 &&
         ImaAdpcm::SamplesPerBlock(w.blockBytes) > 0;
}

// The samples of a mono IMA ADPCM file: as many as its fact chunk says, else as many as its blocks hold.
int64_t ImaAdpcmFrames(const WavLayout& w) {
  const int64_t perBlock = ImaAdpcm::SamplesPerBlock(w.blockBytes);
  const int64_t whole = w.dataBytes / w.blockBytes, rest = w.dataBytes % w.blockBytes;
  const int64_t held = whole * perBlock + (rest >= 4 ? (rest - 4) * 2 + 1 : 0);
  return w.factFrames >= 0 ? std::min(w.factFrames, held) : held;
}

// A long WAV of 16-bit PCM or mono IMA ADPCM at the output rate as a clip read when first played; nullptr for
// anything else (short, another format or rate), which loads at once.
AudioClipRef DeferredClip(const std::string& name, const std::string& path, const WavLayout& w, int frequency) {
  if (w.rate != frequency) return nullptr;
  if (w.format == 1 && w.bits == 16 && w.channels >= 1 && w.channels <= AudioSystem::kOutputChannels &&
      w.dataBytes >= kDeferredBytes)
    return AudioClip::Deferred(name, path, w.dataOffset, frequency, w.channels, w.dataBytes / (2 * w.channels));
  // Coded files are judged by the memory their samples take once decoded.
  if (IsMonoImaAdpcm(w) && ImaAdpcmFrames(w) * 2 >= kDeferredBytes)
    return AudioClip::Deferred(name, path, w.dataOffset, frequency, 1, ImaAdpcmFrames(w), w.blockBytes, w.dataBytes);
  return nullptr;
}

// Converts 16-bit samples to `frequency` (the same channels) through SDL's resampler; false when SDL cannot.
bool Resample(std::vector<int16_t>& samples, int channels, int from, int frequency) {
  if (from == frequency) return true;
  SDL_AudioCVT cvt;
  const Uint8 ch = static_cast<Uint8>(channels);
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, ch, from, AUDIO_S16SYS, ch, frequency) < 0) return false;
  const size_t bytes = samples.size() * sizeof(int16_t);
  std::vector<Uint8> work(bytes * static_cast<size_t>(cvt.len_mult));
  std::memcpy(work.data(), samples.data(), bytes);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(bytes);
  if (SDL_ConvertAudio(&cvt) != 0) return false;
  samples.resize(static_cast<size_t>(cvt.len_cvt) / sizeof(int16_t));
  std::memcpy(samples.data(), work.data(), samples.size() * sizeof(int16_t));
  return true;
}

constexpr float kKnee = 0.8f;

// A machine with no sound card and no sound server (a build box, a container): asking SDL for a device
// there only makes the ALSA library print a page of errors before the game runs silent anyway. A driver
// named in SDL_AUDIODRIVER is always tried.
bool NoSoundOutputHere() {
#ifdef __EMSCRIPTEN__
  return false;  // the browser's Web Audio is always there (and SDL says so when it is not)
#endif
  if (const char* driver = std::getenv("SDL_AUDIODRIVER"); driver && *driver) return false;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) {
    std::error_code ec;
    const std::filesystem::path dir(runtime);
    if (std::filesystem::exists(dir / "pulse" / "native", ec) || std::filesystem::exists(dir / "pipewire-0", ec))
      return false;
  }
  std::ifstream cards("/proc/asound/cards");
  if (!cards) return true;
  std::string first;
  std::getline(cards, first);
  return first.find("no soundcards") != std::string::npos;
}

void SdlCallback(void* userdata, Uint8* stream, int len) {
  auto* system = static_cast<AudioSystem*>(userdata);
  int frames = len / static_cast<int>(sizeof(float) * AudioSystem::kOutputChannels);
  system->Mix(reinterpret_cast<float*>(stream), frames);
}
}  // namespace

AudioSystem& AudioSystem::Global() { return GameContext::Current().Get<AudioSystem>(); }

AudioSystem::AudioSystem() = default;

AudioSystem::~AudioSystem() { CloseDevice(); }

bool AudioSystem::OpenDevice(bool headless) {
  if (device) return true;
  if (headless) return false;
  if (NoSoundOutputHere()) {
    Console::LogWarning("No sound card or sound server found; sound is muted");
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Console::LogWarning(std::string("No audio output (") + SDL_GetError() + "); sound is muted");
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = kDefaultFrequency;
  want.format = AUDIO_F32SYS;
  want.channels = kOutputChannels;
  want.samples = 1024;
  want.callback = SdlCallback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // Only the rate may differ: SDL converts format and channel count behind the callback.
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (id == 0) {
    // A machine without a sound card: the game runs silent rather than refusing to start.
    Console::LogWarning(std::string("Cannot open an audio device (") + SDL_GetError() + "); sound is muted");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  {
    std::lock_guard<std::mutex> lock(mutex);
    device = std::make_unique<Device>();
    device->id = id;
  }
  if (have.freq != frequency) {
    // Clips already decoded keep their own rate: the mixer steps through them at the ratio of the rates.
    frequency = have.freq;
    ClearClipCache();
  }
  SDL_PauseAudioDevice(id, 0);
  return true;
}

void AudioSystem::CloseDevice() {
  if (!device) return;
  SDL_CloseAudioDevice(device->id);  // returns once the callback has finished
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  std::lock_guard<std::mutex> lock(mutex);
  device.reset();
}

bool AudioSystem::IsNullDevice() const { return !device; }

int AudioSystem::OutputFrequency() const { return frequency; }

std::shared_ptr<AudioVoice> AudioSystem::CreateVoice() {
  auto v = std::make_shared<AudioVoice>();
  std::lock_guard<std::mutex> lock(mutex);
  voices.push_back(v);
  return v;
}

void AudioSystem::ReleaseVoice(const std::shared_ptr<AudioVoice>& voice) {
  std::lock_guard<std::mutex> lock(mutex);
  std::erase(voices, voice);
}

void AudioSystem::Step(AudioVoice& voice, double frames) {
  if (!voice.clip) {
    voice.playing = false;
    voice.position = 0;
    return;
  }
  const double n = static_cast<double>(voice.clip->frames());
  voice.position += frames;
  if (voice.position < n) return;
  if (voice.loop && n > 0) {
    voice.position = std::fmod(voice.position, n);
  } else {
    voice.position = n;
    voice.playing = false;
  }
}

void AudioSystem::AdvanceVoice(AudioVoice& voice, double seconds) {
  std::lock_guard<std::mutex> lock(mutex);
  if (device || !voice.playing || voice.paused || !voice.clip) return;
  Step(voice, seconds * voice.clip->frequency());
}

void AudioSystem::Mix(float* out, int frames) {
  if (frames <= 0) return;
  std::fill(out, out + static_cast<size_t>(frames) * kOutputChannels, 0.0f);
  std::lock_guard<std::mutex> lock(mutex);
  for (const auto& vp : voices) {
    AudioVoice& v = *vp;
    if (!v.playing || v.paused) continue;
    Step(v, 0);  // a position moved to the end (or past it) finishes or wraps before any read
    if (!v.playing) continue;
    const AudioClip& clip = *v.clip;
    const double step = static_cast<double>(clip.frequency()) / frequency;
    const float gain = v.volume * (v.group ? v.group->EffectiveGain() : 1.0f);
    if (gain <= 0.0f) {
      Step(v, step * frames);  // silent, but time goes on
      continue;
    }
    const int16_t* s = clip.samples().data();
    const int ch = clip.channels();
    const int64_t n = clip.frames();
    const float scaled = gain * (1.0f / 32768.0f);
    for (int i = 0; i < frames && v.playing; ++i) {
      const int64_t f = static_cast<int64_t>(v.position);
      const float t = static_cast<float>(v.position - static_cast<double>(f));
      int64_t g = f + 1;
      if (g >= n) g = v.loop ? 0 : n - 1;
      const float l0 = s[f * ch], l1 = s[g * ch];
      const float left = l0 + (l1 - l0) * t;
      float right = left;
      if (ch > 1) {
        const float r0 = s[f * ch + 1], r1 = s[g * ch + 1];
        right = r0 + (r1 - r0) * t;
      }
      out[2 * i] += left * scaled;
      out[2 * i + 1] += right * scaled;
      Step(v, step);
    }
  }
  // Several loud sounds at once: a soft knee above 0.8 instead of hard clipping.
  for (size_t i = 0; i < static_cast<size_t>(frames) * kOutputChannels; ++i) {
    const float a = std::fabs(out[i]);
    if (a > kKnee) out[i] = std::copysign(kKnee + (1.0f - kKnee) * std::tanh((a - kKnee) / (1.0f - kKnee)), out[i]);
  }
}

AudioClipRef AudioSystem::LoadClip(std::string_view name) {
  std::string key(name);
  if (auto it = clips.find(key); it != clips.end()) return it->second;
  if (failedClips.count(key)) return nullptr;
  auto fail = [&](const std::string& why) -> AudioClipRef {
    failedClips.insert(key);
    Console::LogError("Sound " + key + ": " + why);
    return nullptr;
  };
  Engine* engine = Engine::Current();
  if (!engine) return fail("no engine to find assets");
  std::string path = engine->assets().ResolvePath(name, "wav");
  if (path.empty()) return fail("not found");
  WavLayout layout;
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  const bool parsed = file && ReadWavLayout(file, static_cast<int64_t>(file.tellg()), layout);
  if (parsed) {
    if (AudioClipRef deferred = DeferredClip(key, path, layout, frequency)) {
      clips.emplace(key, deferred);
      return deferred;
    }
  }
  // IMA ADPCM is decoded here, by the game's own decoder (the browser build's sounds are all coded so).
  if (parsed && IsMonoImaAdpcm(layout)) {
    std::vector<uint8_t> coded(static_cast<size_t>(layout.dataBytes));
    file.seekg(layout.dataOffset);
    std::vector<int16_t> samples;
    if (!file.read(reinterpret_cast<char*>(coded.data()), static_cast<std::streamsize>(coded.size())) ||
        !ImaAdpcm::Decode(coded, layout.blockBytes, ImaAdpcmFrames(layout), samples))
      return fail("unreadable (damaged IMA ADPCM data)");
    if (!Resample(samples, 1, layout.rate, frequency))
      return fail(std::string("unsupported format (") + SDL_GetError() + ")");
    AudioClipRef clip = AudioClip::FromPcm16(key, frequency, 1, std::move(samples));
    clips.emplace(key, clip);
    return clip;
  }
  file.close();

  SDL_AudioSpec spec{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &length))
    return fail(std::string("unreadable (") + SDL_GetError() + ")");
  const int channels = std::min<int>(spec.channels, kOutputChannels);
  // Sound files are 16-bit at the output rate (the synthesiser makes them so): the samples are copied as
  // they are. Anything else is converted once here.
  SDL_AudioCVT cvt;
  int needed = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                                 static_cast<Uint8>(channels), frequency);
  if (needed < 0) {
    SDL_FreeWAV(buffer);
    return fail(std::string("unsupported format (") + SDL_GetError() + ")");
  }
  std::vector<int16_t> samples;
  if (!needed) {
    samples.resize(length / sizeof(int16_t));
    std::memcpy(samples.data(), buffer, samples.size() * sizeof(int16_t));
    SDL_FreeWAV(buffer);
  } else {
    std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) != 0) return fail(std::string("conversion failed (") + SDL_GetError() + ")");
    samples.resize(static_cast<size_t>(cvt.len_cvt) / sizeof(int16_t));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(int16_t));
  }
  AudioClipRef clip = AudioClip::FromPcm16(key, frequency, channels, std::move(samples));
  clips.emplace(key, clip);
  return clip;
}

void AudioSystem::ClearClipCache() {
  clips.clear();
  failedClips.clear();
}
