// The record of one tween or sequence inside TweenManager's slot array. Internal to the tween module:
// game code goes through TweenRef and TweenManager.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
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

template <typename T>
struct Access {
  std::function<void(T)> set;  // first: the one called every frame
  std::function<T()> get;
};
using AnyAccess = std::variant<std::monostate, Access<float>, Access<Vec2>, Access<Vec3>, Access<Color>>;

// Shared so that a callback may replace itself (or its tween's other callbacks) while it runs.
using Callback = std::shared_ptr<const TweenCallback>;

struct SequenceItem {
  TweenHandle child;  // not set: a callback item
  double start = 0;   // seconds from the start of a pass
  double end = 0;
  TweenCallback callback;
};

// Fields read every frame come first, so that a running tween touches few cache lines.
struct Slot {
  uint32_t generation = 1;
  SlotState state = SlotState::Free;
  Kind kind = Kind::Float;
  Shape shape = Shape::Lerp;
  uint8_t components = 1;
  Ease ease = Ease::Unset;
  LoopType loopType = LoopType::Restart;
  bool realTime = false;
  bool relative = false;
  bool paused = false;
  bool fromResolved = false;  // From() already fixed both ends
  bool begun = false;         // start values read and OnStart run
  bool completed = false;     // OnComplete ran (cleared when a sequence plays it backwards)
  bool busy = false;          // on the call stack of a move: re-entrant moves only raise the goal
  float overshoot = kDefaultOvershoot;
  float delay = 0;
  int loops = 1;  // -1: forever
  int loopsDone = 0;
  double duration = 0;     // one loop; for a sequence, the latest end of its items
  double invDuration = 0;  // 1 / duration, 0 when there is none
  double elapsed = 0;      // seconds since the beginning, delay included (inside a sequence: local time)
  double goal = 0;         // where the running move heads
  TweenHandle parent;      // the sequence that drives this tween
  ObjectId target;
  float startV[4] = {};
  float change[4] = {};
  AnyAccess access;
  Callback onUpdate, onStepComplete, onComplete;

  float endV[4] = {};  // until the start: the given end (or offset, when relative)
  Callback onStart, onKill;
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

  void SetDuration(double d) {
    duration = d > 0 ? d : 0;  // also catches NaN
    invDuration = duration > 0 ? 1 / duration : 0;
  }
};

}  // namespace TweenDetail
