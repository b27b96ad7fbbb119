// Named animations played straight onto a rig.
#include "platform/anim/RigPlayer.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/anim/AnimationEventReceiver.h"
#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

// Takes a share of the library, so clips found in it stay alive while this player holds it.
void RigPlayer::SetLibrary(std::shared_ptr<const AnimationLibrary> library) { lib = std::move(library); }

// An unknown name returns before anything is touched: the current animation, its queue and its
// completion state carry on.
bool RigPlayer::SetAnimation(const std::string& name, bool loop, float blend) {
  const AnimationClip* clip = lib ? lib->Find(name) : nullptr;
  if (!clip) {
    Console::LogError("RigPlayer on " + (gameObject() ? gameObject()->name() : std::string("?")) + ": no animation \"" +
                      name + "\"");
    return false;
  }
  queue.clear();
  if (playback.Root() != gameObject()) playback.SetRoot(gameObject());
  playback.Start(clip, blend, loop ? 1 : 0);
  currentName = name;
  // Cleared with each new animation, or one that follows a finished one could end without raising
  // onComplete.
  completeRaised = false;
  waited = 0;
  return true;
}

// The name is checked here, not when its turn comes. A finished animation keeps its name in
// currentName, so an entry added after it is queued and Evaluate starts it.
bool RigPlayer::AddAnimation(const std::string& name, bool loop, float delay) {
  if (!lib || !lib->Find(name)) {
    Console::LogError("RigPlayer: no animation \"" + name + "\"");
    return false;
  }
  if (currentName.empty()) return SetAnimation(name, loop, 0);
  queue.push_back({name, loop, delay < 0 ? 0 : delay});
  return true;
}

void RigPlayer::Evaluate(float dt) {
  if (!playback.Clip()) return;
  std::vector<std::string> events;
  float before = playback.Elapsed();
  bool wasFinished = playback.Finished();
  // A timeScale of zero or below freezes the pose; it does not play backwards.
  playback.Advance(dt * (timeScale > 0 ? timeScale : 0), events);
  playback.Apply();
  // Taken before the handlers run: they may destroy this object, and its members must not be
  // touched afterwards.
  ObjectId self = gameObject()->Id();
  DispatchAnimationEvents(gameObject(), onEvent, events);
  if (!self.Alive()) return;
  float length = playback.Clip() ? playback.Clip()->length : 0;
  // With length 2, a step from 1.9 to 2.1 takes the floor from 0 to 1. A step across several loops
  // still completes once.
  bool loopEnded =
      playback.Looping() && length > 0 && std::floor(playback.Elapsed() / length) > std::floor(before / length);
  if ((playback.Finished() && !completeRaised) || loopEnded) {
    completeRaised = playback.Finished();
    // A copy, since a handler may call SetAnimation and overwrite currentName during the call.
    std::string done = currentName;
    onComplete.Invoke(done);
    if (!self.Alive()) return;
  }
  if (!queue.empty() && (playback.Finished() || loopEnded)) {
    // The delay counts from the end of the animation, not from the step that reached it.
    if (wasFinished) waited += dt;
    if (waited >= queue.front().delay) {
      Queued next = queue.front();
      queue.pop_front();
      // SetAnimation empties the queue, so the later entries are set aside and put back.
      std::deque<Queued> rest;
      rest.swap(queue);
      SetAnimation(next.name, next.loop);
      queue.swap(rest);
    }
  }
}

void RigPlayer::Awake() {
  if (!lib && !libraryAsset.empty()) SetLibrary(AnimationLibrary::Load(libraryAsset));
}

void RigPlayer::Start() {
  // An animation already set by code takes precedence over the authored one.
  if (!startAnimation.empty() && currentName.empty()) SetAnimation(startAnimation, startLoop, 0);
}

void RigPlayer::LateUpdate() { Evaluate(engine().time().deltaTime); }

void RigPlayer::ReadFields(const Fields& f) {
  libraryAsset = f.String("library", libraryAsset);
  startAnimation = f.String("animation", startAnimation);
  startLoop = f.Bool("loop", startLoop);
  timeScale = f.Float("timeScale", timeScale);
  playback.mirror = f.Bool("mirror", playback.mirror);
  // Authored aliases are added to those set in code; a bad entry is skipped.
  std::map<std::string, std::string> aliases;
  f.Read("spriteAliases", aliases);
  for (auto& [from, to] : aliases) playback.spriteAliases[from] = to;
}
