// A scene component that plays one clip: loop on or off, play, stop, pause, and the play position in
// seconds. Its output can be routed to a mixer group. A one-shot that reaches its end stops with its play
// position at the clip's length. Deactivating the object stops the sound.
// Authored fields: "clip" (sound name), "loop", "volume", "playOnAwake".
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/scene/Component.h"

struct AudioVoice;

class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  void ReadFields(const Fields& fields) override;

  // Sets the clip; a different clip stops the sound and rewinds to 0.
  void SetClip(AudioClipRef newClip);
  const AudioClipRef& clip() const { return currentClip; }
  void SetLoop(bool on);
  bool loop() const;
  void SetVolume(float linear);
  float volume() const;
  void SetOutputAudioMixerGroup(AudioMixerGroupRef group);
  const AudioMixerGroupRef& outputAudioMixerGroup() const { return outputGroup; }

  // Plays from the current play position (from 0 when the clip had reached its end); unpauses.
  void Play();
  // Stops and rewinds to 0.
  void Stop();
  void Pause();
  void UnPause();
  // Playing and not paused.
  bool IsPlaying() const;
  bool IsPaused() const;
  // Play position in seconds, and moving it (clamped to the clip).
  float PlayPosition() const;
  void SetPlayPosition(float seconds);

  bool playOnAwake = false;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  std::shared_ptr<AudioVoice> voice;
  AudioClipRef currentClip;
  AudioMixerGroupRef outputGroup;
};
