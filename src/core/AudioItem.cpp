// A reusable sound player.
#include "core/AudioItem.h"

#include "core/AudioManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/SceneObject.h"

AudioSource* AudioItem::Source() {
  if (!source) source = gameObject()->GetComponent<AudioSource>();
  if (!source) source = gameObject()->AddComponent<AudioSource>();
  return source;
}

bool AudioItem::IsPlaying() const { return source && source->IsPlaying(); }

void AudioItem::StopOneShot() {
  if (oneShot) StopCoroutine(oneShot);
  oneShot = {};
}

void AudioItem::PlaySoundOnce(const AudioClipRef& clip) {
  if (!clip) return;
  gameObject()->SetActive(true);
  StopOneShot();  // a one-shot still waiting would otherwise finish on the new sound's end
  oneShot = StartCoroutine(PlayOnce(clip));
}

Routine AudioItem::PlayOnce(AudioClipRef clip) {
  AudioSource* s = Source();
  s->SetLoop(false);
  s->SetClip(clip);
  s->SetPlayPosition(0);
  s->Play();
  // The end is seen at the earliest on the next frame, so the caller can set the finish action first even
  // for a clip of no length. A source stopped from outside (it no longer plays and is not paused) has ended
  // too, so its player is never lost.
  const float end = clip->length() - 0.01f;
  do {
    co_await NextFrame{};
  } while (s->PlayPosition() < end && (s->IsPlaying() || s->IsPaused()));
  oneShot = {};
  if (finished) {
    std::function<void()> action = std::move(finished);
    finished = nullptr;
    action();
  }
}

void AudioItem::PlaySoundLoop(const AudioClipRef& clip) {
  gameObject()->SetActive(true);
  StopOneShot();
  AudioSource* s = Source();
  s->SetClip(clip);
  s->SetLoop(true);
  s->SetPlayPosition(0);
  s->Play();
}

void AudioItem::Play() { Source()->Play(); }

void AudioItem::StopSound() { Source()->Stop(); }

void AudioItem::PauseSound() { Source()->Pause(); }

void AudioItem::UnPauseSound() { Source()->UnPause(); }

void AudioItem::SetMixer(const AudioMixerGroupRef& group) { Source()->SetOutputAudioMixerGroup(group); }

void AudioItem::Recyle() {
  if (AudioManager* manager = AudioManager::Ins()) {
    manager->RecycleAudioItem(this);
  } else {
    gameObject()->SetActive(false);
  }
}
