// Handles to tweens and the fluent reference game code holds. A handle is generational: once its tween is
// killed or completes, the handle is simply invalid, even after the slot is reused by a new tween. Every
// call on an invalid reference does nothing, so code can kill or configure "the previous tween" freely.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/scene/SceneObject.h"
#include "platform/tween/Ease.h"

class TweenManager;
namespace TweenDetail {
struct Slot;
}

enum class LoopType : uint8_t {
  Restart,     // every loop runs from the start value to the end value
  Yoyo,        // odd loops run backwards, end to start (the curve mirrored in time)
  Incremental  // every loop starts where the previous ended, adding the change again
};

struct TweenHandle {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a tween
  bool operator==(const TweenHandle&) const = default;
  // Whether this names some tween at all; liveness needs the manager (TweenManager::IsValid).
  bool IsSet() const { return generation != 0; }
};

using TweenCallback = std::function<void()>;

// A tween or sequence of one manager. Copies name the same tween. Settings return the reference so calls
// chain: `mgr.To(...).SetEase(Ease::OutBack).SetDelay(0.2f).OnComplete(done)`.
class TweenRef {
 public:
  TweenRef() = default;
  TweenRef(TweenManager* manager, TweenHandle handle) : mgr(manager), h(handle) {}

  TweenHandle handle() const { return h; }
  TweenManager* manager() const { return mgr; }

  // The tween is alive: not killed, not completed.
  bool IsValid() const;
  bool IsActive() const { return IsValid(); }
  // Alive and not paused (waiting out its delay counts as playing).
  bool IsPlaying() const;
  // Seconds played, delay excluded, all loops counted.
  float Elapsed() const;
  // Seconds of one loop, or of all loops (infinity for infinite loops); delay excluded.
  float Duration(bool includeLoops = true) const;

  // --- settings ---
  // A tween given no ease uses Unset (OutQuad); a sequence given none runs its timeline linearly.
  TweenRef SetEase(Ease e) const;
  // The overshoot shapes the Back curves (bigger: further past the end).
  TweenRef SetEase(Ease e, float overshoot) const;
  // Seconds to wait before starting; the start value is read only when the delay is over.
  TweenRef SetDelay(float seconds) const;
  // count -1 loops forever; 0 is taken as 1.
  TweenRef SetLoops(int count, LoopType type = LoopType::Restart) const;
  // Real-time tweens advance by unscaled time, so they run while the game's time scale is 0.
  TweenRef SetUpdate(bool realTime) const;
  // A tag groups tweens for TweenManager::KillByTag and IsTweening. SetId is the same thing.
  TweenRef SetTag(std::string tag) const;
  TweenRef SetId(std::string id) const { return SetTag(std::move(id)); }
  // Binds the tween to an object: when the object is destroyed the tween dies silently, no callbacks.
  TweenRef SetTarget(ObjectId target) const;
  // The end value is added to the start value read when the tween starts.
  TweenRef SetRelative(bool relative = true) const;
  // Swaps the ends: the value jumps to the given end value now and tweens back to the current value.
  // Call it after SetRelative when both are wanted.
  TweenRef From() const;

  TweenRef OnStart(TweenCallback fn) const;         // once, when the delay is over
  TweenRef OnUpdate(TweenCallback fn) const;        // after every change of the value
  TweenRef OnStepComplete(TweenCallback fn) const;  // at the end of every loop
  TweenRef OnComplete(TweenCallback fn) const;      // once, when the last loop ends
  TweenRef OnKill(TweenCallback fn) const;          // when the tween dies by a kill or after completing

  // --- sequences (logged and ignored on a plain tween, or once the sequence has started) ---
  // Places the tween at the current end of the sequence. The sequence owns it from now on.
  TweenRef Append(TweenRef tween) const;
  // Places the tween at the start time of the tween or callback placed last.
  TweenRef Join(TweenRef tween) const;
  TweenRef Insert(float atTime, TweenRef tween) const;
  TweenRef AppendInterval(float seconds) const;
  // Shifts everything placed so far later by `seconds`.
  TweenRef PrependInterval(float seconds) const;
  TweenRef AppendCallback(TweenCallback fn) const;
  TweenRef InsertCallback(float atTime, TweenCallback fn) const;

  // --- control ---
  // complete: jump to the end first, running OnComplete; otherwise no further callback runs except OnKill.
  void Kill(bool complete = false) const;
  // Jumps to the end (for infinite loops: the end of the current loop), running the callbacks passed.
  void Complete() const;
  void Pause() const;
  void Play() const;

 private:
  TweenDetail::Slot* slot() const;

  TweenManager* mgr = nullptr;
  TweenHandle h;
};
