// Music and sound effects of the game: two mixer groups whose levels follow the stored on/off switches and
// volumes, and a queue of reusable players (AudioItem) so that the many short effects of a level create no
// objects after the first few. Everything plays through here; the settings popup flips the switches.
// Authored fields: "mainMixer" (mixer asset), "audioItemPrefab" (player template), "SFXClips" and
// "BGMusicClips" (lists of sound names), "buttonClickAudio", "defaultSfxVolume", "defaultBGMusicVolume".
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/AudioItem.h"
#include "core/Singleton.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"

enum class AudioMixerGroupType { Master = 0, BgMusic = 1, SFX = 2 };

struct AudioGroupName {
  static constexpr const char* MASTER = "Master";
  static constexpr const char* BG_MUSIC = "Music";
  static constexpr const char* SFX = "SFX";
};

struct AudioVolumnParamName {
  static constexpr const char* SFX = "SfxVolumn";
  static constexpr const char* BG_MUSIC = "MusicVolumn";
};

struct AudioPrefKeys {
  static constexpr const char* IS_SFX_ON = "IS_SFX_ON_KEY";
  static constexpr const char* IS_MUSIC_ON = "IS_MUSIC_ON_KEY";
  static constexpr const char* SFX_VOLUME = "SFX_VOLUME_KEY";
  static constexpr const char* BG_MUSIC_VOLUME = "BG_MUSIC_VOLUME_KEY";
};

class AudioManager : public UCExtension::Singleton<AudioManager> {
 public:
  void ReadFields(const Fields& fields) override;

  // Stored linear volumes (0 to 1); setting one stores it and, while its switch is on, applies it.
  float SFXVolume() const;
  void SetSFXVolume(float volume);
  float BGMusicVolume() const;
  void SetBGMusicVolume(float volume);
  // The stored switches (on when never stored).
  bool IsSFXOn() const;
  void SetIsSFXOn(bool on);
  bool IsMusicOn() const;
  void SetIsMusicOn(bool on);

  // Flips and stores the effects switch and sets "SfxVolumn" (-80 dB when off); answers the new switch.
  bool TurnOnOffSFX();
  // The same for music and "MusicVolumn".
  bool TurnOnOffMusic();

  // A one-shot on the SFX group; its player goes back to the queue when the sound ends.
  void PlaySFX(const AudioClipRef& clip);
  // The same with SFXClips[index]; an index outside the list logs "Index out of clips count".
  void PlaySFX(int index);
  // The same with the sound of that asset name ("sounds/coin").
  void PlaySFX(std::string_view soundName);
  void PlayButtonClickSFX();

  // Switches the music; the track already playing keeps playing without a restart.
  void ChangeBGMusic(const AudioClipRef& clip);
  // The same with BGMusicClips[index]; an index outside the list logs "Index out of music clip count".
  void ChangeBGMusic(int index);
  void ChangeBGMusic(std::string_view soundName);
  void PauseBGMusic();
  void UnPauseBGMusic();

  // The common play step: an idle (or new) player plays the clip, routed to the type's group. Answers
  // nullptr when the clip is missing.
  AudioItem* PlaySound(const AudioClipRef& clip, AudioMixerGroupType mixerType, bool isLoop);
  // Puts a player back in the idle queue and deactivates it.
  void RecycleAudioItem(AudioItem* item);

  // Sets an exposed level from a linear volume: 20 * log10(volume + 0.000001) dB.
  void SetMixerVolume(const char* parameterName, float volume);
  static float VolumeToDecibels(float volume);

  const std::shared_ptr<AudioMixer>& mainMixer() const { return mixer; }
  const std::vector<AudioClipRef>& SFXClips() const { return sfxClips; }
  const std::vector<AudioClipRef>& BGMusicClips() const { return bgMusicClips; }
  const AudioClipRef& buttonClickAudio() const { return buttonClick; }
  // The music player, once music has played (nullptr before).
  AudioItem* bgAudioItem() const { return bgItemId.Alive() ? bgItem : nullptr; }
  size_t IdleAudioItemCount() const { return unuseAudioItems.size(); }
  int32_t playingBGMusicIndex() const { return bgMusicIndex; }
  int32_t playingBGMusicID() const { return bgMusicId; }

  // Authoring from code (tests, generated scenes): the same as the fields.
  void SetClipLists(std::vector<AudioClipRef> sfx, std::vector<AudioClipRef> music);
  void SetButtonClickAudio(AudioClipRef clip) { buttonClick = std::move(clip); }
  void SetAudioItemPrefab(std::string templateName) { audioItemPrefab = std::move(templateName); }
  void SetMainMixer(std::shared_ptr<AudioMixer> m) { mixer = std::move(m); }

  float defaultSfxVolume = 1.0f;
  float defaultBGMusicVolume = 1.0f;

 protected:
  void SetUp() override;
  void Start() override;

 private:
  AudioItem* TakeIdleItem();
  AudioItem* CreateItem();
  AudioMixerGroupRef GroupFor(AudioMixerGroupType type) const;
  void PlayOneShotAndRecycle(const AudioClipRef& clip);
  void LoopMusic(const AudioClipRef& clip);
  void ApplyStoredLevels();

  std::shared_ptr<AudioMixer> mixer;
  std::string mixerAsset = "audio/MainMixer";
  std::string audioItemPrefab = "prefabs/AudioItem";
  std::vector<AudioClipRef> sfxClips;
  std::vector<AudioClipRef> bgMusicClips;
  AudioClipRef buttonClick;
  AudioItem* bgItem = nullptr;
  ObjectId bgItemId;
  struct Idle {
    ObjectId id;  // an idle player destroyed by someone else is skipped
    AudioItem* item;
  };
  std::deque<Idle> unuseAudioItems;
  int32_t bgMusicIndex = -1;
  int32_t bgMusicId = 0;
  bool loggedPrefabFallback = false;
};
