// Start-up of the game's sound: the audio component types templates may name (AudioManager, AudioItem,
// AudioSource), the output device, and the one AudioManager.
#pragma once

class AudioManager;

void RegisterAudioComponents();
// Opens the output device (SDL in a window run; the silent null device headless or when the machine has no
// sound card) and, unless the scenes already hold one, creates the AudioManager from "prefabs/AudioManager"
// (it survives scene loads). Call once the engine exists and the component types are registered.
AudioManager* StartAudio(bool headless);
// Closes the output device; call at exit while the engine is still alive.
void StopAudio();
