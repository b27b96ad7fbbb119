// The audio source component over one voice of the audio system.
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/Engine.h"

namespace {
std::unique_lock<std::mutex> Lock() { return std::unique_lock<std::mutex>(AudioSystem::Global().Mutex()); }
}  // namespace

AudioSource::AudioSource() : voice(AudioSystem::Global().CreateVoice()) {}

AudioSource::~AudioSource() { AudioSystem::Global().ReleaseVoice(voice); }

void AudioSource::ReadFields(const Fields& fields) {
  if (AudioClipRef c; ReadClip(fields, "clip", c)) SetClip(c);
  SetLoop(fields.Bool("loop", loop()));
  SetVolume(fields.Float("volume", volume()));
  fields.Read("playOnAwake", playOnAwake);
}

void AudioSource::SetClip(AudioClipRef newClip) {
  if (newClip == currentClip) return;
  // A long clip is read from its file now, and its samples go with the voice's last hold on them: the
  // mixer only sees whole clips, and only the music playing takes memory.
  AudioClipRef playable = AudioClip::Playable(newClip);
  currentClip = std::move(newClip);
  auto lock = Lock();
  voice->clip = std::move(playable);
  voice->playing = false;
  voice->paused = false;
  voice->position = 0;
}

void AudioSource::SetLoop(bool on) {
  auto lock = Lock();
  voice->loop = on;
}

bool AudioSource::loop() const {
  auto lock = Lock();
  return voice->loop;
}

void AudioSource::SetVolume(float linear) {
  auto lock = Lock();
  voice->volume = std::clamp(linear, 0.0f, 1.0f);
}

float AudioSource::volume() const {
  auto lock = Lock();
  return voice->volume;
}

void AudioSource::SetOutputAudioMixerGroup(AudioMixerGroupRef group) {
  outputGroup = std::move(group);
  auto lock = Lock();
  voice->group = outputGroup;
}

void AudioSource::Play() {
  if (!currentClip) return;
  auto lock = Lock();
  if (voice->position >= static_cast<double>(currentClip->frames())) voice->position = 0;
  voice->playing = true;
  voice->paused = false;
}

void AudioSource::Stop() {
  auto lock = Lock();
  voice->playing = false;
  voice->paused = false;
  voice->position = 0;
}

void AudioSource::Pause() {
  auto lock = Lock();
  if (voice->playing) voice->paused = true;
}

void AudioSource::UnPause() {
  auto lock = Lock();
  voice->paused = false;
}

bool AudioSource::IsPlaying() const {
  auto lock = Lock();
  return voice->playing && !voice->paused;
}

bool AudioSource::IsPaused() const {
  auto lock = Lock();
  return voice->playing && voice->paused;
}

float AudioSource::PlayPosition() const {
  if (!currentClip) return 0;
  auto lock = Lock();
  return static_cast<float>(voice->position / currentClip->frequency());
}

void AudioSource::SetPlayPosition(float seconds) {
  if (!currentClip) return;
  auto lock = Lock();
  double frames = static_cast<double>(seconds) * currentClip->frequency();
  voice->position = std::clamp(frames, 0.0, static_cast<double>(currentClip->frames()));
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
  // Under the null device this is the voice's clock: real seconds, so a paused game (time scale 0) does not
  // freeze sounds and fixed steps stay deterministic.
  AudioSystem::Global().AdvanceVoice(*voice, engine().time().unscaledDeltaTime);
}
