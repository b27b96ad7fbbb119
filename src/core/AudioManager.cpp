// Music, effects, the two switches and the player queue.
#include "core/AudioManager.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/prefs/PrefStore.h"
#include "platform/scene/Template.h"

namespace {
// Written by the two toggles for "off". ApplyStoredLevels passes volume 0 instead, which converts
// to -120 dB.
constexpr float kOffDecibels = -80.0f;
// Master leaves the switch and shares the last return with values outside the enum, so there is a
// name for any input.
const char* GroupName(AudioMixerGroupType type) {
  switch (type) {
    case AudioMixerGroupType::BgMusic:
      return AudioGroupName::BG_MUSIC;
    case AudioMixerGroupType::SFX:
      return AudioGroupName::SFX;
    case AudioMixerGroupType::Master:
      break;
  }
  return AudioGroupName::MASTER;
}
}  // namespace

void AudioManager::ReadFields(const Fields& fields) {
  UCExtension::Singleton<AudioManager>::ReadFields(fields);
  fields.Read("mainMixer", mixerAsset);
  fields.Read("audioItemPrefab", audioItemPrefab);
  ReadClipList(fields, "SFXClips", sfxClips);
  ReadClipList(fields, "BGMusicClips", bgMusicClips);
  ReadClip(fields, "buttonClickAudio", buttonClick);
  // Clamped here because SFXVolume hands the default out unchecked when nothing is stored; an
  // authored 1.5 becomes 1.
  defaultSfxVolume = std::clamp(fields.Float("defaultSfxVolume", defaultSfxVolume), 0.0f, 1.0f);
  defaultBGMusicVolume = std::clamp(fields.Float("defaultBGMusicVolume", defaultBGMusicVolume), 0.0f, 1.0f);
}

void AudioManager::SetUp() {
  // A mixer already given through SetMainMixer is kept.
  if (!mixer) mixer = AudioMixer::Load(mixerAsset);
  // Also here, not only at Start: a sound asked for in the frame the manager appears must already obey the
  // switches.
  ApplyStoredLevels();
}

void AudioManager::Start() { ApplyStoredLevels(); }

// A switched-off group is set to 0 in the mixer only; its stored volume stays and returns with the
// switch.
void AudioManager::ApplyStoredLevels() {
  SetMixerVolume(AudioVolumnParamName::SFX, IsSFXOn() ? SFXVolume() : 0.0f);
  SetMixerVolume(AudioVolumnParamName::BG_MUSIC, IsMusicOn() ? BGMusicVolume() : 0.0f);
}

float AudioManager::VolumeToDecibels(float volume) {
  double v = std::max(0.0, static_cast<double>(volume));  // a negative volume would give NaN
  // The small addend keeps log10 away from zero: volume 1 gives about 0 dB, 0.5 about -6 dB and 0
  // gives -120 dB.
  return static_cast<float>(20.0 * std::log10(v + 0.000001));
}

void AudioManager::SetMixerVolume(const char* parameterName, float volume) {
  if (mixer) mixer->SetFloat(parameterName, VolumeToDecibels(volume));
}

float AudioManager::SFXVolume() const { return PlayerPrefs::GetFloat(AudioPrefKeys::SFX_VOLUME, defaultSfxVolume); }

void AudioManager::SetSFXVolume(float volume) {
  volume = std::clamp(volume, 0.0f, 1.0f);
  PlayerPrefs::SetFloat(AudioPrefKeys::SFX_VOLUME, volume);
  if (IsSFXOn()) SetMixerVolume(AudioVolumnParamName::SFX, volume);  // a switched-off group stays silent
}

float AudioManager::BGMusicVolume() const {
  return PlayerPrefs::GetFloat(AudioPrefKeys::BG_MUSIC_VOLUME, defaultBGMusicVolume);
}

void AudioManager::SetBGMusicVolume(float volume) {
  volume = std::clamp(volume, 0.0f, 1.0f);
  PlayerPrefs::SetFloat(AudioPrefKeys::BG_MUSIC_VOLUME, volume);
  if (IsMusicOn()) SetMixerVolume(AudioVolumnParamName::BG_MUSIC, volume);
}

// A stored value other than 1 counts as off.
bool AudioManager::IsSFXOn() const { return PlayerPrefs::GetInt(AudioPrefKeys::IS_SFX_ON, 1) == 1; }

// Stores the switch and leaves the mixer's level as it is; TurnOnOffSFX does both.
void AudioManager::SetIsSFXOn(bool on) { PlayerPrefs::SetInt(AudioPrefKeys::IS_SFX_ON, on ? 1 : 0); }

bool AudioManager::IsMusicOn() const { return PlayerPrefs::GetInt(AudioPrefKeys::IS_MUSIC_ON, 1) == 1; }

void AudioManager::SetIsMusicOn(bool on) { PlayerPrefs::SetInt(AudioPrefKeys::IS_MUSIC_ON, on ? 1 : 0); }

bool AudioManager::TurnOnOffSFX() {
  bool on = !IsSFXOn();
  SetIsSFXOn(on);
  if (on) {
    // Reads the stored volume again, so a volume set while the group was off is heard from here
    // on.
    SetMixerVolume(AudioVolumnParamName::SFX, SFXVolume());
  } else if (mixer) {
    mixer->SetFloat(AudioVolumnParamName::SFX, kOffDecibels);
  }
  return on;
}

bool AudioManager::TurnOnOffMusic() {
  bool on = !IsMusicOn();
  SetIsMusicOn(on);
  if (on) {
    SetMixerVolume(AudioVolumnParamName::BG_MUSIC, BGMusicVolume());
  } else if (mixer) {
    // Only the mixer is silenced: the music player keeps running, and switching on again does not
    // restart the track.
    mixer->SetFloat(AudioVolumnParamName::BG_MUSIC, kOffDecibels);
  }
  return on;
}

AudioMixerGroupRef AudioManager::GroupFor(AudioMixerGroupType type) const {
  if (!mixer) return nullptr;
  std::vector<AudioMixerGroupRef> found = mixer->FindMatchingGroups(GroupName(type));
  // When several groups match the name, the first one is used.
  return found.empty() ? nullptr : found.front();
}

AudioItem* AudioManager::TakeIdleItem() {
  while (!unuseAudioItems.empty()) {
    Idle idle = unuseAudioItems.front();
    unuseAudioItems.pop_front();
    // The id is tested before the pointer is handed out, because the pointer of a destroyed player
    // dangles. Dead entries are dropped on the way.
    if (idle.id.Alive()) return idle.item;
  }
  return nullptr;
}

AudioItem* AudioManager::CreateItem() {
  AudioItem* item = nullptr;
  std::shared_ptr<const Template> tpl = Template::Load(audioItemPrefab);
  if (tpl) {
    SceneObject* obj = tpl->Instantiate(gameObject());
    item = obj ? obj->GetComponent<AudioItem>() : nullptr;
    // An instance without an AudioItem is useless here and would otherwise stay behind as a child
    // of the manager.
    if (obj && !item) SceneObject::Destroy(obj);
  }
  if (!item) {
    // Sound still plays with a broken template; the error says what to fix.
    if (!loggedPrefabFallback) Console::LogError("Audio player template " + audioItemPrefab + " has no AudioItem");
    loggedPrefabFallback = true;
    item = SceneObject::Create("AudioItem", gameObject())->AddComponent<AudioItem>();
  }
  return item;
}

// Sets no finish action, so the player does not return to the queue by itself: a caller must
// recycle it, as PlayOneShotAndRecycle arranges.
AudioItem* AudioManager::PlaySound(const AudioClipRef& clip, AudioMixerGroupType mixerType, bool isLoop) {
  if (!clip) return nullptr;
  AudioItem* item = TakeIdleItem();
  if (!item) item = CreateItem();
  // Routed before it starts, so not one buffer of a switched-off group is heard.
  item->SetMixer(GroupFor(mixerType));
  if (isLoop) {
    item->PlaySoundLoop(clip);
  } else {
    item->PlaySoundOnce(clip);
  }
  return item;
}

void AudioManager::PlayOneShotAndRecycle(const AudioClipRef& clip) {
  AudioItem* item = PlaySound(clip, AudioMixerGroupType::SFX, false);
  if (!item) return;
  ObjectId id = item->gameObject()->Id();
  // Setting the action after the start is early enough, as a one-shot looks for its end on the
  // next frame at the soonest. The id guards against a player destroyed in the meantime.
  item->SetFinishAction([this, item, id] {
    if (id.Alive()) RecycleAudioItem(item);
  });
}

void AudioManager::PlaySFX(const AudioClipRef& clip) { PlayOneShotAndRecycle(clip); }

void AudioManager::PlaySFX(int index) {
  if (index < 0 || static_cast<size_t>(index) >= sfxClips.size()) {
    Console::LogError("Index out of clips count");
    return;
  }
  PlayOneShotAndRecycle(sfxClips[static_cast<size_t>(index)]);
}

// When no clip is loaded, PlaySound answers nullptr and nothing is played.
void AudioManager::PlaySFX(std::string_view soundName) { PlayOneShotAndRecycle(AudioClip::Load(soundName)); }

void AudioManager::PlayButtonClickSFX() { PlayOneShotAndRecycle(buttonClick); }

void AudioManager::LoopMusic(const AudioClipRef& clip) {
  // A living music player is reused, so a new track replaces the old one instead of sounding over
  // it.
  if (AudioItem* item = bgAudioItem()) {
    item->SetMixer(GroupFor(AudioMixerGroupType::BgMusic));
    item->PlaySoundLoop(clip);
    return;
  }
  bgItem = PlaySound(clip, AudioMixerGroupType::BgMusic, true);
  // bgAudioItem trusts the pointer only while this id is alive, so the two must change together.
  bgItemId = bgItem ? bgItem->gameObject()->Id() : ObjectId{};
}

void AudioManager::ChangeBGMusic(const AudioClipRef& clip) {
  // The clip's id decides what counts as the same track, so asking for the running one does not
  // restart it.
  if (!clip || clip->Id() == bgMusicId) return;
  bgMusicId = clip->Id();
  bgMusicIndex = -1;  // a later choice by index must not mistake this track for the one it last chose
  LoopMusic(clip);
}

void AudioManager::ChangeBGMusic(int index) {
  if (index < 0 || static_cast<size_t>(index) >= bgMusicClips.size()) {
    Console::LogError("Index out of music clip count");
    return;
  }
  const AudioClipRef& clip = bgMusicClips[static_cast<size_t>(index)];
  if (!clip) return;
  // The same clip may stand at two places in the list: with index 0 playing, choosing index 3 with
  // that clip only moves bgMusicIndex to 3.
  if (index == bgMusicIndex || clip->Id() == bgMusicId) {
    bgMusicIndex = index;
    return;
  }
  bgMusicIndex = index;
  bgMusicId = clip->Id();
  LoopMusic(clip);
}

void AudioManager::ChangeBGMusic(std::string_view soundName) { ChangeBGMusic(AudioClip::Load(soundName)); }

void AudioManager::PauseBGMusic() {
  if (AudioItem* item = bgAudioItem()) item->PauseSound();
}

void AudioManager::UnPauseBGMusic() {
  if (AudioItem* item = bgAudioItem()) item->UnPauseSound();
}

void AudioManager::RecycleAudioItem(AudioItem* item) {
  if (!item) return;
  for (const Idle& idle : unuseAudioItems)
    if (idle.item == item) return;  // queued twice, one player would be handed out to two sounds
  if (item == bgItem) {
    // The music player handed back: the next track starts on a fresh player.
    bgItem = nullptr;
    bgItemId = {};
    // With the old id kept, asking for the same track again would be taken as already playing and
    // stay silent.
    bgMusicId = 0;
    bgMusicIndex = -1;
  }
  // Otherwise the next sound on this player could run a leftover action. When the call comes from
  // the finish action itself, PlayOnce has already moved it out, so the running function is not
  // destroyed.
  item->SetFinishAction(nullptr);
  unuseAudioItems.push_back({item->gameObject()->Id(), item});
  // The player stays inactive in the queue until PlaySoundOnce or PlaySoundLoop activates it
  // again.
  item->gameObject()->SetActive(false);
}

void AudioManager::SetClipLists(std::vector<AudioClipRef> sfx, std::vector<AudioClipRef> music) {
  sfxClips = std::move(sfx);
  bgMusicClips = std::move(music);
}
