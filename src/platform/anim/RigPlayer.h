// A player of named cut-out animations without a state machine, for figures that game code animates by name
// ("idle", "atk", "happy"): set an animation now, queue the next ones, and hear when one completes. Clip
// events reach the receivers on the same object, as with the Animator. Game time, stepped in LateUpdate.
// Authored fields: "library" (asset, e.g. "anim/princess"), "animation" (played at start), "loop" (true),
// "timeScale" (1), "mirror" (false), "spriteAliases".
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/RigPlayback.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"

class RigPlayer : public Component {
 public:
  float timeScale = 1;
  Event<const std::string&> onEvent;
  // Raised with the animation's name when a non-looping animation reaches its end, or a looping one ends a loop.
  Event<const std::string&> onComplete;

  void SetLibrary(std::shared_ptr<const AnimationLibrary> library);
  const AnimationLibrary* library() const { return lib.get(); }

  // Plays the animation now, dropping the queue; false (logged) when the library lacks it.
  bool SetAnimation(const std::string& name, bool loop, float blend = 0.1f);
  // Plays the animation after the current one completes (its delay counted from then; a looping one at the end
  // of its loop); at once when nothing plays.
  bool AddAnimation(const std::string& name, bool loop, float delay = 0);
  void ClearQueue() { queue.clear(); }
  // Name of the animation playing (empty when none).
  const std::string& CurrentAnimation() const { return currentName; }
  bool IsComplete() const { return playback.Finished(); }

  void Evaluate(float dt);

  void ReadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  struct Queued {
    std::string name;
    bool loop;
    float delay;
  };
  std::shared_ptr<const AnimationLibrary> lib;
  std::string libraryAsset;
  std::string startAnimation;
  bool startLoop = true;
  std::string currentName;
  std::deque<Queued> queue;
  float waited = 0;
  bool completeRaised = false;
  RigPlayback playback;
};
