// One sound player: a scene object with an audio source, handed out by the AudioManager. A one-shot runs
// its finish action once after the sound ends (the manager uses it to take the player back).
#pragma once

#include <functional>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/scene/Component.h"

class AudioSource;

class AudioItem : public Component {
 public:
  // The source of the player, looked up on first use (added when the template had none).
  AudioSource* Source();

  // A source exists and is playing.
  bool IsPlaying() const;
  // Activates the player and plays the clip once from the start; when it has played to its end the finish
  // action runs once and is cleared. A missing clip does nothing.
  void PlaySoundOnce(const AudioClipRef& clip);
  // Activates the player and loops the clip from the start.
  void PlaySoundLoop(const AudioClipRef& clip);
  void Play();
  void StopSound();
  void PauseSound();
  void UnPauseSound();
  // The action run once when the current one-shot ends.
  void SetFinishAction(std::function<void()> action) { finished = std::move(action); }
  void SetMixer(const AudioMixerGroupRef& group);
  // Hands the player back to the AudioManager's idle queue.
  void Recyle();

 private:
  Routine PlayOnce(AudioClipRef clip);
  void StopOneShot();

  AudioSource* source = nullptr;
  std::function<void()> finished;
  RoutineHandle oneShot;
};
