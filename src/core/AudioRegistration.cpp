/*
 * Ties sound to the scene system: component types are registered by name, start-up opens the
 * output device before looking for a manager and builds one only if none is registered, and
 * shutdown closes the device while leaving the manager object alone.
 */
#include "core/AudioRegistration.h"

#include "core/AudioItem.h"
#include "core/AudioManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Console.h"
#include "platform/scene/Template.h"

void RegisterAudioComponents() {
  ComponentRegistry::Register<AudioManager>("AudioManager");
  ComponentRegistry::Register<AudioItem>("AudioItem");
  ComponentRegistry::Register<AudioSource>("AudioSource");
}

AudioManager* StartAudio(bool headless) {
  AudioSystem::Global().OpenDevice(headless);
  if (AudioManager* existing = AudioManager::Ins()) return existing;
  std::shared_ptr<const Template> tpl = Template::Load("prefabs/AudioManager");
  // A template that fails to load, a null clone and a clone without the component all end as a
  // null manager, so one check logs them and the caller gets nullptr.
  SceneObject* obj = tpl ? tpl->Instantiate() : nullptr;
  AudioManager* manager = obj ? obj->GetComponent<AudioManager>() : nullptr;
  if (!manager) Console::LogError("prefabs/AudioManager has no AudioManager: the game runs without sound");
  return manager;
}

void StopAudio() { AudioSystem::Global().CloseDevice(); }
