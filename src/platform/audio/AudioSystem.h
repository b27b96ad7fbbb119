// The audio back end of a game context: the output device and the voices the sources play on. In a window run
// the SDL device pulls mixed sound on its own thread; headless, in tests, or when no sound card can be
// opened, the null device mixes nothing and play positions advance by real (unscaled) frame time, so fixed
// steps give the same positions on every run. Voices are plain state shared with the mixing thread under
// one mutex; the mixing thread never sees engine objects.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"

// What one source plays. Every field is guarded by AudioSystem::Mutex().
struct AudioVoice {
  AudioClipRef clip;
  AudioMixerGroupRef group;  // none: heard at full level
  float volume = 1.0f;
  bool loop = false;
  bool playing = false;
  bool paused = false;
  double position = 0;  // in frames of the clip
};

class AudioSystem {
 public:
  static constexpr int kDefaultFrequency = 44100;
  static constexpr int kOutputChannels = 2;

  // The game context's audio back end (the null device until a device is opened).
  static AudioSystem& Global();

  AudioSystem();
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // Opens the SDL output device for a window run; headless, or when SDL cannot open one, stays on the null
  // device (with a logged warning, never a failure). Answers whether the SDL device is now in use.
  bool OpenDevice(bool headless);
  // Closes the SDL device (if open) and goes back to the null device; voices keep their state.
  void CloseDevice();
  bool IsNullDevice() const;
  // Sample rate of the output (clips are converted to it at load).
  int OutputFrequency() const;

  // Voices: created and dropped by sources on the main thread.
  std::shared_ptr<AudioVoice> CreateVoice();
  void ReleaseVoice(const std::shared_ptr<AudioVoice>& voice);
  std::mutex& Mutex() const { return mutex; }

  // The null device's clock: advances a voice by `seconds` when no real device pulls sound (a no-op under
  // the SDL device, whose thread advances voices as it mixes). Main thread.
  void AdvanceVoice(AudioVoice& voice, double seconds);
  // Mixes `frames` frames of interleaved stereo into `out` (overwritten) and advances the playing voices;
  // the SDL device thread calls it. Takes the mutex.
  void Mix(float* out, int frames);

  // Clip cache behind AudioClip::Load; main thread.
  AudioClipRef LoadClip(std::string_view name);
  void ClearClipCache();

 private:
  struct Device;
  // Moves a voice on by `frames` of its clip, wrapping or stopping at the end; caller holds the mutex.
  static void Step(AudioVoice& voice, double frames);

  mutable std::mutex mutex;
  std::vector<std::shared_ptr<AudioVoice>> voices;
  std::unique_ptr<Device> device;
  int frequency = kDefaultFrequency;
  std::unordered_map<std::string, AudioClipRef> clips;
  std::unordered_set<std::string> failedClips;
};
