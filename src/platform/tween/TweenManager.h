// Owns every tween and sequence of an engine and advances them once per frame. Tweens live in a slot
// array with a free list, addressed by generational handles; steady-state updates allocate nothing.
// Kills made from inside a callback take effect at once (no further callback of the killed tween runs)
// but memory is reused only after the update pass, so callbacks can kill and create tweens freely.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/base/Math.h"
#include "platform/tween/TweenRef.h"

namespace TweenDetail {
struct Slot;
struct SlotExtra;
enum class Kind : uint8_t;
}  // namespace TweenDetail

// What of a scene object's transform a tween drives. The object is found by its id at every step, so a
// tween never touches an object that is gone.
enum class TransformChannel : uint8_t {
  Position,       // world position, through the parent chain
  LocalPosition,  // position in the parent's space
  LocalScale,
  Rotation,       // world Euler angles, degrees
  LocalRotation,  // local Euler angles, degrees
};

class TweenManager {
 public:
  TweenManager();
  // Tweens still alive die without callbacks.
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // --- creation: tweens play at once, from the getter's value when they start (after any delay) ---
  TweenRef To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
  TweenRef To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 endValue, float duration);
  TweenRef To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 endValue, float duration);
  TweenRef To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration);
  // Tweens the value at `value` in place, with no getter or setter to call: the cheapest tween. The value
  // must outlive the tween: kill the tween first, or bind it (SetTarget) to the object that owns the value.
  TweenRef To(float* value, float endValue, float duration);
  TweenRef To(Vec2* value, Vec2 endValue, float duration);
  TweenRef To(Vec3* value, Vec3 endValue, float duration);
  TweenRef To(Color* value, Color endValue, float duration);
  // A channel of an object's transform, all three axes; or one axis (0 x, 1 y, 2 z), the other two left as
  // they are at every step. Not bound to the object: SetTarget does that.
  TweenRef To(ObjectId object, TransformChannel channel, Vec3 endValue, float duration);
  TweenRef To(ObjectId object, TransformChannel channel, int axis, float endValue, float duration);
  // x and z move straight to endValue; y moves straight too plus numJumps arcs of height jumpPower.
  TweenRef Jump(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 endValue, float jumpPower,
                int numJumps, float duration);
  // Swings away from the start by `punch` and back, `vibrato` swings that fade out; ends at the start.
  // elasticity 1 swings as far to the other side, 0 never passes the start.
  TweenRef Punch(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch, float duration,
                 int vibrato = 10, float elasticity = 1);
  // Shakes x and y randomly (Random::Global()) up to `strength`, about `vibrato` shakes per second,
  // fading out; ends at the start.
  TweenRef Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter, float duration, float strength,
                 int vibrato = 10);
  // An empty timeline to Append/Join/Insert tweens and callbacks into.
  TweenRef Sequence();

  // Advances every playing tween: real-time ones by unscaledDt, the others by scaledDt.
  void Update(float scaledDt, float unscaledDt);

  // --- control by handle (TweenRef forwards here) ---
  bool IsValid(TweenHandle h) const;
  // complete: jump to the end first, running OnComplete; otherwise only OnKill runs.
  void Kill(TweenHandle h, bool complete = false);
  // Jumps to the end (endless loops: the end of the current loop), running the callbacks passed on the way.
  void Complete(TweenHandle h);
  // A tween inside a sequence follows its sequence: pausing or completing it alone is ignored.
  void Pause(TweenHandle h);
  void Play(TweenHandle h);
  bool IsPlaying(TweenHandle h) const;
  // Seconds played, delay excluded, loops included.
  float Elapsed(TweenHandle h) const;
  // Seconds of one loop, or of all (infinity when endless); delay excluded.
  float Duration(TweenHandle h, bool includeLoops = true) const;

  // --- control by group; each answers how many tweens it killed ---
  int KillByTag(std::string_view tag, bool complete = false);
  int KillTarget(ObjectId target, bool complete = false);
  void KillAll(bool complete = false);
  // Kills every tween silently, no callbacks at all: for teardown, when what callbacks touch may be gone.
  void Clear();
  // Tweens and sequences alive, those inside sequences included.
  int ActiveCount() const { return live; }
  // Some live tween carries the tag.
  bool IsTweening(std::string_view tag) const;

 private:
  friend class TweenRef;
  using Slot = TweenDetail::Slot;
  using SlotExtra = TweenDetail::SlotExtra;
  using Callback = std::shared_ptr<const std::function<void()>>;

  // Defers slot reuse while callbacks may still run on the call stack.
  class DispatchScope {
   public:
    explicit DispatchScope(TweenManager& m) : mgr(m) { ++mgr.dispatchDepth; }
    ~DispatchScope();
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

   private:
    TweenManager& mgr;
  };

  Slot& At(uint32_t index) const;
  SlotExtra& Extra(uint32_t index) const;
  Slot* Live(TweenHandle h) const;
  bool Alive(uint32_t index, uint32_t generation) const;
  TweenHandle Allocate(TweenDetail::Kind kind);
  TweenRef CreateValue(TweenDetail::Kind kind, int components, const float* end, float duration);
  template <typename T>
  TweenRef CreateFunction(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration);
  template <typename T>
  TweenRef CreatePointer(T* value, T endValue, float duration);
  TweenRef CreateTransform(ObjectId object, TransformChannel channel, int axis, Vec3 endValue, float duration);
  void KillSlot(uint32_t index, bool notify);
  void Release(uint32_t index);
  void FlushFrees();

  // The common frame of a running value tween with no callback to run on the way, without the general move:
  // inside a loop, or across the end of a loop that is not its last. False: the general move must run.
  [[gnu::always_inline]] bool Glide(uint32_t index, Slot& s, double to);
  [[gnu::noinline]] bool Turn(uint32_t index, Slot& s, double to);
  template <typename Draw>
  void Emit(uint32_t index, Slot& s, Draw draw);
  void Move(uint32_t index);
  void MoveValue(uint32_t index, uint32_t generation);
  void MoveSequence(uint32_t index, uint32_t generation);
  bool RunPass(uint32_t index, uint32_t generation, double from, double to, bool inclusiveStart);
  bool StepPass(uint32_t index, uint32_t generation, double from, double to, bool inclusiveStart);
  bool Fire(uint32_t index, uint32_t generation, Callback SlotExtra::*which);
  void Startup(uint32_t index);
  void Render(uint32_t index, double t, int done);
  void RenderAt(uint32_t index, Slot& s, int loop, double progress);
  void ResolveFrom(uint32_t index);

  enum class Place { AtEnd, WithLast, At };
  void AddChild(TweenHandle sequence, TweenHandle child, Place place, double at);
  void AddCallback(TweenHandle sequence, TweenCallback fn, double at);
  void AddInterval(TweenHandle sequence, double seconds, bool prepend);
  Slot* EditableSequence(TweenHandle sequence, const char* what);

  std::vector<std::unique_ptr<Slot[]>> chunks;            // fixed-size blocks: slots never move
  std::vector<std::unique_ptr<SlotExtra[]>> extraChunks;  // the same blocks for the rarely read fields
  uint32_t slotCount = 0;
  std::vector<uint32_t> freeList;
  std::vector<uint32_t> pendingFree;
  std::vector<TweenHandle> roots;  // tweens not inside a sequence, in creation order (stale entries dropped)
  int live = 0;
  int dispatchDepth = 0;
  int silent = 0;  // rewinding a sequence between loops: values only, no callbacks
  bool updating = false;
};
