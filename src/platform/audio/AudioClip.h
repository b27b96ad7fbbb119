// Sound clips: decoded PCM at the output device's rate, held as 16-bit interleaved samples (half the memory
// of the mixer's floats, and what the sound files hold, so loading copies them as they are), loaded
// from WAV assets by name ("sounds/hit" is sounds/hit.wav under the asset roots) and cached, so one name
// always gives the same clip and the same identity. Clips are immutable and shared with the mixing thread.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

class AudioClip;
class Fields;
using AudioClipRef = std::shared_ptr<const AudioClip>;

class AudioClip {
 public:
  // A clip from interleaved samples in [-1, 1] (generated sounds, tests); values outside are clipped.
  static AudioClipRef FromSamples(std::string name, int frequency, int channels, std::vector<float> samples);
  // The clip stored under the asset name, decoded once to the output format and cached; nullptr (logged
  // once) when the file is absent or not a readable WAV. An empty name answers nullptr silently.
  static AudioClipRef Load(std::string_view name);
  // A clip from 16-bit interleaved samples as sound files hold them.
  static AudioClipRef FromPcm16(std::string name, int frequency, int channels, std::vector<int16_t> samples);

  const std::string& name() const { return clipName; }
  // Process-wide identity: the same cached clip always answers the same number, distinct clips differ.
  int32_t Id() const { return id; }
  int frequency() const { return sampleRate; }
  int channels() const { return channelCount; }
  int64_t frames() const { return frameCount; }
  // Length in seconds.
  float length() const { return lengthSeconds; }
  // Interleaved 16-bit samples; full scale is 32768. A clip read when played (see Deferred) holds none:
  // its Playable clip does.
  const std::vector<int16_t>& samples() const { return data; }

  // A long clip (music) whose samples stay in its file until it is played: `dataOffset` and the frame
  // count come from the file's header, which says it holds 16-bit samples at `frequency`, or, with
  // `adpcmBlockBytes` above 0, `dataBytes` of mono IMA ADPCM blocks of that size.
  static AudioClipRef Deferred(std::string name, std::string path, int64_t dataOffset, int frequency, int channels,
                               int64_t frames, int adpcmBlockBytes = 0, int64_t dataBytes = 0);
  bool IsDeferred() const { return !path.empty(); }
  // What a voice plays of `clip`: for a deferred clip its samples, read from the file into a clip of their
  // own that lives only while something holds it (a voice playing it), so that the tracks not playing take
  // no memory; the same samples while they are held. Any other clip answers itself. Main thread. A file
  // that cannot be read any more plays as silence (logged).
  static AudioClipRef Playable(const AudioClipRef& clip);

  AudioClip(std::string name, int frequency, int channels, std::vector<int16_t> samples);

 private:
  std::string clipName;
  int32_t id;
  int sampleRate;
  int channelCount;
  int64_t frameCount;
  float lengthSeconds;
  std::vector<int16_t> data;
  // A deferred clip's file, and its samples while they are held.
  std::string path;
  int64_t dataOffset = 0;
  int adpcmBlockBytes = 0;
  int64_t adpcmBytes = 0;
  mutable std::weak_ptr<const AudioClip> loaded;
};

// Reads an authored sound field (a sound asset name) of a template's component record into `out` (nullptr
// for an empty name); false, keeping `out`, when the key is absent or (logged) not a text.
bool ReadClip(const Fields& fields, const char* key, AudioClipRef& out);
// Reads an authored list of sound names; names that do not load, and entries that are no name (logged),
// are kept as empty entries so that indices stay those of the authored list. False, keeping `out`, when
// the key is absent or (logged) not a list.
bool ReadClipList(const Fields& fields, const char* key, std::vector<AudioClipRef>& out);
