// The record of one tween or sequence inside TweenManager's slot arrays. Internal to the tween module:
// game code goes through TweenRef and TweenManager.
//
// A record is split in two. `Slot` holds what a running tween reads and writes every frame, in two cache
// lines, including where its value goes (the sink); `SlotExtra` holds everything else (callbacks, tag, the
// getter, sequence items), in a parallel array touched only when something happens. Ten thousand running
// tweens then walk 1.25 MiB of contiguous memory instead of four.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <variant>
#include <vector>

#include "platform/base/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenRef.h"

namespace TweenDetail {

enum class Kind : uint8_t { Float, Vec2, Vec3, Color, Sequence };
// How a Vec3 tween turns eased progress into a value.
enum class Shape : uint8_t { Lerp, Jump, Punch, Shake };
enum class SlotState : uint8_t { Free, Alive, Dying };

// Shared so that a callback may replace itself (or its tween's other callbacks) while it runs.
using Callback = std::shared_ptr<const TweenCallback>;

struct Slot;
struct SlotExtra;
// Writes the tween's current components (its `components` floats) to wherever the value lives.
using WriteFn = void (*)(Slot&, const float*);
// Reads the value's current components; once, when the tween starts (or From() resolves).
using ReadFn = void (*)(const Slot&, const SlotExtra&, float*);
// Ends the life of what the sink holds (a setter's captures).
using DropFn = void (*)(Slot&);

// Room for any one sink: a std::function setter, a pointer, or an object id with a transform channel.
inline constexpr size_t kSinkBytes = sizeof(std::function<void(float)>);

struct alignas(64) Slot {
  // --- first line: identity, flags and the clock ---
  uint32_t generation = 1;
  int loops = 1;  // -1: forever
  SlotState state = SlotState::Free;
  Kind kind = Kind::Float;
  Shape shape = Shape::Lerp;
  uint8_t components = 1;
  Ease ease = Ease::Unset;
  LoopType loopType = LoopType::Restart;
  bool realTime : 1 = false;
  bool relative : 1 = false;
  bool paused : 1 = false;
  bool fromResolved : 1 = false;  // From() already fixed both ends
  bool begun : 1 = false;         // start values read and OnStart run
  bool completed : 1 = false;     // OnComplete ran (cleared when a sequence plays it backwards)
  bool busy : 1 = false;          // on the call stack of a move: re-entrant moves only raise the goal
  bool nested : 1 = false;        // inside a sequence (SlotExtra::parent set)
  bool bound : 1 = false;         // bound to an object (SlotExtra::target set)
  bool listens : 1 = false;       // has an OnUpdate or OnStepComplete callback
  bool raised : 1 = false;        // a re-entrant move raised the goal while the tween was busy
  bool inPlace : 1 = false;       // the sink is a pointer to the value: a plain lerp, no game code to run
  bool glides : 1 = false;        // started, has a duration, no callback per frame: see TweenManager::Glide
  float delay = 0;
  float overshoot = kDefaultOvershoot;
  int loopsDone = 0;
  double duration = 0;     // one loop; for a sequence, the latest end of its items
  double invDuration = 0;  // 1 / duration, 0 when there is none
  double elapsed = 0;      // seconds since the beginning, delay included (inside a sequence: local time)
  WriteFn write = nullptr;

  // --- second line: the value ---
  float startV[4] = {};
  float change[4] = {};
  alignas(std::max_align_t) unsigned char sink[kSinkBytes] = {};

  // Whether the frame's pass may take the short way; every change of what it depends on calls this.
  void RefreshGlide() { glides = begun && !listens && kind != Kind::Sequence && duration > 0; }

  void SetDuration(double d) {
    duration = d > 0 ? d : 0;  // also catches NaN
    invDuration = duration > 0 ? 1 / duration : 0;
  }

  template <typename T>
  T& SinkAs() {
    static_assert(sizeof(T) <= kSinkBytes && alignof(T) <= alignof(std::max_align_t));
    return *std::launder(reinterpret_cast<T*>(sink));
  }
  template <typename T>
  const T& SinkAs() const {
    return *std::launder(reinterpret_cast<const T*>(sink));
  }
};
static_assert(sizeof(Slot) == 128, "a running tween reads two cache lines");

struct SequenceItem {
  TweenHandle child;  // not set: a callback item
  double start = 0;   // seconds from the start of a pass
  double end = 0;
  TweenCallback callback;
};

struct SlotExtra {
  double goal = 0;     // where the running move heads
  TweenHandle parent;  // the sequence that drives this tween
  ObjectId target;
  ReadFn read = nullptr;
  DropFn drop = nullptr;
  // The getter of a tween over functions (its setter is the sink).
  std::variant<std::monostate, std::function<float()>, std::function<Vec2()>, std::function<Vec3()>,
               std::function<Color()>>
      getter;
  float endV[4] = {};  // until the start: the given end (or offset, when relative)
  Callback onUpdate, onStepComplete, onComplete, onStart, onKill;
  std::string tag;
  float shapePower = 0;  // jump height, punch elasticity or shake strength
  int shapeCount = 0;    // jumps or vibrato
  std::vector<Vec3> shakePath;

  // Sequences.
  std::vector<SequenceItem> items;  // sorted by start; fixed once the sequence starts or is nested
  double lastInsert = 0;
  double seqPos = 0;  // position last reached inside the current pass, in [0, duration]
  int passIndex = 0;
  bool passPending = false;  // the pass before passIndex ended exactly at `elapsed`; the next one waits
  bool passFresh = false;    // callbacks at the very start of the pass are still due
};

}  // namespace TweenDetail
