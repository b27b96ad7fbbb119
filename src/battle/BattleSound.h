// Sound shortcuts of the battle: play a named effect or switch the music when the audio manager is there
// and a name was authored (scenes may leave sounds empty, tests run without the manager).
#pragma once

#include <string>

#include "core/AudioManager.h"

inline void PlayBattleSfx(const std::string& soundName) {
  if (soundName.empty()) return;
  if (AudioManager* audio = AudioManager::Ins()) audio->PlaySFX(soundName);
}

inline void ChangeBattleMusic(const std::string& soundName) {
  if (soundName.empty()) return;
  if (AudioManager* audio = AudioManager::Ins()) audio->ChangeBGMusic(soundName);
}
