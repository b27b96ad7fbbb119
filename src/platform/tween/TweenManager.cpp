// Tween timing. Every tween keeps its own clock (`elapsed`, delay included) and is moved toward a goal;
// sequences move their children through every item boundary they pass, in time order, so callbacks fire
// in order and a step's left-over time flows into the next step. Time comparisons allow kEps so that a
// fixed 1/60 s step lands on a 1 s end in frame 60, not 61.
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/base/Console.h"
#include "platform/base/Random.h"
#include "platform/tween/TweenSlot.h"

using TweenDetail::Access;
using TweenDetail::AnyAccess;
using TweenDetail::Kind;
using TweenDetail::SequenceItem;
using TweenDetail::Shape;
using TweenDetail::SlotState;
using Slot = TweenDetail::Slot;

namespace {

constexpr double kEps = 1e-6;
constexpr uint32_t kChunkShift = 8;
constexpr uint32_t kChunkSize = 1u << kChunkShift;
constexpr int kMaxLoops = 1 << 30;

bool Finite(const Slot& s) { return s.loops >= 0; }

// Loops finished by local time t (seconds after the delay). A loop's end belongs to it: t == duration has
// finished the first loop.
int CompletedLoops(const Slot& s, double t) {
  if (t < -kEps) return 0;
  if (s.duration <= 0) return Finite(s) ? s.loops : 1;
  int cap = Finite(s) ? s.loops : kMaxLoops;
  double k = std::floor((t + kEps) * s.invDuration);
  return k >= cap ? cap : static_cast<int>(k);
}

// The loop local time t lies in, a loop's end belonging to it.
int LoopIndex(const Slot& s, double t) {
  if (s.duration <= 0 || t <= kEps) return 0;
  double k = std::ceil((t - kEps) * s.invDuration) - 1;
  int cap = Finite(s) ? std::max(0, s.loops - 1) : kMaxLoops;
  return k <= 0 ? 0 : (k >= cap ? cap : static_cast<int>(k));
}

// Where pass k of a sequence stands after `local` seconds of it: yoyo passes run backwards, and an ease on
// the sequence bends its whole timeline.
double PassPosition(const Slot& s, int k, double local) {
  double d = s.duration;
  bool back = s.loopType == LoopType::Yoyo && (k & 1);
  if (d <= 0) return 0;
  if (local >= d) return back ? 0 : d;
  if (local <= 0) return back ? d : 0;
  if (s.ease == Ease::Unset || s.ease == Ease::Linear) return back ? d - local : local;
  double u = local * s.invDuration;
  if (back) u = 1 - u;
  return std::clamp(static_cast<double>(EaseValue(s.ease, static_cast<float>(u), s.overshoot)), 0.0, 1.0) * d;
}

void Read(Kind kind, const AnyAccess& a, float* v) {
  switch (kind) {
    case Kind::Float:
      v[0] = std::get<Access<float>>(a).get();
      break;
    case Kind::Vec2: {
      Vec2 p = std::get<Access<Vec2>>(a).get();
      v[0] = p.x, v[1] = p.y;
      break;
    }
    case Kind::Vec3: {
      Vec3 p = std::get<Access<Vec3>>(a).get();
      v[0] = p.x, v[1] = p.y, v[2] = p.z;
      break;
    }
    case Kind::Color: {
      Color c = std::get<Access<Color>>(a).get();
      v[0] = c.r, v[1] = c.g, v[2] = c.b, v[3] = c.a;
      break;
    }
    case Kind::Sequence:
      break;
  }
}

void Write(Kind kind, const AnyAccess& a, const float* v) {
  switch (kind) {
    case Kind::Float:
      std::get_if<Access<float>>(&a)->set(v[0]);
      break;
    case Kind::Vec2:
      std::get_if<Access<Vec2>>(&a)->set(Vec2{v[0], v[1]});
      break;
    case Kind::Vec3:
      std::get_if<Access<Vec3>>(&a)->set(Vec3{v[0], v[1], v[2]});
      break;
    case Kind::Color:
      std::get_if<Access<Color>>(&a)->set(Color{v[0], v[1], v[2], v[3]});
      break;
    case Kind::Sequence:
      break;
  }
}

}  // namespace

TweenManager::DispatchScope::~DispatchScope() {
  if (--mgr.dispatchDepth == 0 && !mgr.pendingFree.empty()) mgr.FlushFrees();
}

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

Slot& TweenManager::At(uint32_t index) const { return chunks[index >> kChunkShift][index & (kChunkSize - 1)]; }

Slot* TweenManager::Live(TweenHandle h) const {
  if (h.generation == 0 || h.index >= slotCount) return nullptr;
  Slot& s = At(h.index);
  return s.state == SlotState::Alive && s.generation == h.generation ? &s : nullptr;
}

bool TweenManager::Alive(uint32_t index, uint32_t generation) const {
  const Slot& s = At(index);
  return s.state == SlotState::Alive && s.generation == generation;
}

TweenHandle TweenManager::Allocate(Kind kind) {
  uint32_t index;
  if (!freeList.empty()) {
    index = freeList.back();
    freeList.pop_back();
  } else {
    if ((slotCount & (kChunkSize - 1)) == 0) chunks.push_back(std::make_unique<Slot[]>(kChunkSize));
    index = slotCount++;
  }
  Slot& s = At(index);
  s.state = SlotState::Alive;
  s.kind = kind;
  ++live;
  TweenHandle h{index, s.generation};
  roots.push_back(h);
  return h;
}

TweenRef TweenManager::CreateValue(Kind kind, int components, const float* end, float duration) {
  TweenHandle h = Allocate(kind);
  Slot& s = At(h.index);
  s.components = static_cast<uint8_t>(components);
  s.SetDuration(duration);
  for (int c = 0; c < components; ++c) s.endV[c] = end[c];
  return TweenRef(this, h);
}

namespace {
template <typename T>
bool CheckAccess(const std::function<T()>& getter, const std::function<void(T)>& setter) {
  if (getter && setter) return true;
  Console::LogError("A tween needs both a getter and a setter; none created");
  return false;
}
}  // namespace

TweenRef TweenManager::To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                          float duration) {
  if (!CheckAccess(getter, setter)) return {};
  TweenRef r = CreateValue(Kind::Float, 1, &endValue, duration);
  At(r.handle().index).access = Access<float>{std::move(setter), std::move(getter)};
  return r;
}

TweenRef TweenManager::To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 endValue,
                          float duration) {
  if (!CheckAccess(getter, setter)) return {};
  float end[2] = {endValue.x, endValue.y};
  TweenRef r = CreateValue(Kind::Vec2, 2, end, duration);
  At(r.handle().index).access = Access<Vec2>{std::move(setter), std::move(getter)};
  return r;
}

TweenRef TweenManager::To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 endValue,
                          float duration) {
  if (!CheckAccess(getter, setter)) return {};
  float end[3] = {endValue.x, endValue.y, endValue.z};
  TweenRef r = CreateValue(Kind::Vec3, 3, end, duration);
  At(r.handle().index).access = Access<Vec3>{std::move(setter), std::move(getter)};
  return r;
}

TweenRef TweenManager::To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                          float duration) {
  if (!CheckAccess(getter, setter)) return {};
  float end[4] = {endValue.r, endValue.g, endValue.b, endValue.a};
  TweenRef r = CreateValue(Kind::Color, 4, end, duration);
  At(r.handle().index).access = Access<Color>{std::move(setter), std::move(getter)};
  return r;
}

TweenRef TweenManager::Jump(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 endValue,
                            float jumpPower, int numJumps, float duration) {
  TweenRef r = To(std::move(getter), std::move(setter), endValue, duration);
  if (Slot* s = Live(r.handle())) {
    s->shape = Shape::Jump;
    s->shapePower = jumpPower;
    s->shapeCount = std::max(1, numJumps);
  }
  return r;
}

TweenRef TweenManager::Punch(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch, float duration,
                             int vibrato, float elasticity) {
  TweenRef r = To(std::move(getter), std::move(setter), punch, duration);
  if (Slot* s = Live(r.handle())) {
    s->shape = Shape::Punch;
    s->shapePower = Mathf::Clamp01(elasticity);
    s->shapeCount = std::max(1, vibrato);
  }
  return r;
}

TweenRef TweenManager::Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter, float duration,
                             float strength, int vibrato) {
  TweenRef r = To(std::move(getter), std::move(setter), Vec3{}, duration);
  Slot* s = Live(r.handle());
  if (!s) return r;
  s->shape = Shape::Shake;
  // The path is drawn now so that a seeded run shakes the same way every time. Each point swings roughly
  // opposite the previous one and the swings shrink to nothing at the end.
  int points = std::max(2, static_cast<int>(std::lround(std::max(1, vibrato) * s->duration)));
  Random& rng = Random::Global();
  float angle = rng.Range(0.0f, 2 * Mathf::PI);
  s->shakePath.assign(static_cast<size_t>(points) + 1, Vec3{});
  for (int i = 1; i < points; ++i) {
    float magnitude = strength * (1 - static_cast<float>(i) / points);
    angle += Mathf::PI + rng.Range(-Mathf::PI / 3, Mathf::PI / 3);
    s->shakePath[static_cast<size_t>(i)] = Vec3{std::cos(angle) * magnitude, std::sin(angle) * magnitude, 0};
  }
  return r;
}

TweenRef TweenManager::Sequence() { return TweenRef(this, Allocate(Kind::Sequence)); }

// --- life and death --------------------------------------------------------------------------------------

void TweenManager::KillSlot(uint32_t index, bool notify) {
  Slot& s = At(index);
  if (s.state != SlotState::Alive) return;
  DispatchScope scope(*this);
  if (s.target && !s.target.Alive()) notify = false;  // its object is gone: so may be what OnKill touches
  s.state = SlotState::Dying;
  if (++s.generation == 0) s.generation = 1;
  --live;
  pendingFree.push_back(index);
  if (s.kind == Kind::Sequence)
    for (const SequenceItem& it : s.items)
      if (it.child.IsSet() && Live(it.child)) KillSlot(it.child.index, false);
  if (notify && s.onKill) {
    Callback keep = s.onKill;
    (*keep)();
  }
}

void TweenManager::Release(uint32_t index) {
  Slot& s = At(index);
  s.access = std::monostate{};
  s.onStart.reset();
  s.onUpdate.reset();
  s.onStepComplete.reset();
  s.onComplete.reset();
  s.onKill.reset();
  s.items.clear();
  s.shakePath.clear();
  s.tag.clear();
  s.target = ObjectId{};
  s.parent = TweenHandle{};
  s.shape = Shape::Lerp;
  s.ease = Ease::Unset;
  s.loopType = LoopType::Restart;
  s.realTime = s.relative = s.paused = s.fromResolved = s.begun = s.completed = s.busy = false;
  s.passPending = s.passFresh = false;
  s.overshoot = kDefaultOvershoot;
  s.delay = 0;
  s.SetDuration(0);
  s.loops = 1;
  s.loopsDone = 0;
  s.elapsed = s.goal = s.lastInsert = s.seqPos = 0;
  s.passIndex = 0;
  s.shapePower = 0;
  s.shapeCount = 0;
  s.state = SlotState::Free;
  freeList.push_back(index);
}

void TweenManager::FlushFrees() {
  ++dispatchDepth;  // destructors of captured state may kill more tweens: they queue behind these
  while (!pendingFree.empty()) {
    uint32_t index = pendingFree.back();
    pendingFree.pop_back();
    Release(index);
  }
  --dispatchDepth;
}

bool TweenManager::Fire(uint32_t index, uint32_t generation, Callback Slot::*which) {
  if (silent > 0) return true;
  Slot& s = At(index);
  if (!(s.*which)) return true;
  Callback keep = s.*which;  // the callback may replace itself
  (*keep)();
  return Alive(index, generation);
}

// --- moving ----------------------------------------------------------------------------------------------

void TweenManager::Move(uint32_t index) {
  Slot& s = At(index);
  if (s.busy || s.state != SlotState::Alive) return;
  if (s.target && !s.target.Alive()) {
    KillSlot(index, false);
    return;
  }
  DispatchScope scope(*this);
  uint32_t generation = s.generation;
  s.busy = true;
  if (s.kind == Kind::Sequence)
    MoveSequence(index, generation);
  else
    MoveValue(index, generation);
  if (s.generation == generation) s.busy = false;
}

void TweenManager::Startup(Slot& s) {
  if (s.fromResolved) return;
  Read(s.kind, s.access, s.startV);
  bool offsetsOnly = s.shape == Shape::Punch || s.shape == Shape::Shake;
  for (int c = 0; c < s.components; ++c) {
    if (offsetsOnly) {
      s.change[c] = 0;
      continue;
    }
    if (s.relative) s.endV[c] += s.startV[c];
    s.change[c] = s.endV[c] - s.startV[c];
  }
}

void TweenManager::ResolveFrom(Slot& s) {
  if (s.kind == Kind::Sequence || s.shape == Shape::Punch || s.shape == Shape::Shake) {
    Console::LogWarning("From() applies to plain value tweens only; ignored");
    return;
  }
  if (s.begun || s.fromResolved || s.parent.IsSet()) {
    Console::LogWarning("From() must come before the tween starts or joins a sequence; ignored");
    return;
  }
  float current[4] = {};
  Read(s.kind, s.access, current);
  for (int c = 0; c < s.components; ++c) {
    s.startV[c] = s.relative ? current[c] + s.endV[c] : s.endV[c];
    s.endV[c] = current[c];
    s.change[c] = s.endV[c] - s.startV[c];
  }
  s.fromResolved = true;
  Write(s.kind, s.access, s.startV);
}

void TweenManager::Render(Slot& s, double t, int done) {
  double d = s.duration;
  int k;
  double u;
  if (d <= 0) {
    k = done <= 0 ? 0 : done - 1;
    u = done <= 0 ? 0 : 1;
  } else if (Finite(s) && t >= s.loops * d - kEps) {
    k = std::max(0, s.loops - 1);
    u = 1;
  } else {
    k = LoopIndex(s, t);
    u = std::clamp(t * s.invDuration - k, 0.0, 1.0);
  }
  RenderAt(s, k, u);
}

void TweenManager::RenderAt(Slot& s, int k, double u) {
  if (s.loopType == LoopType::Yoyo && (k & 1)) u = 1 - u;
  float e = EaseValue(s.ease, static_cast<float>(u), s.overshoot);
  float base = e + (s.loopType == LoopType::Incremental ? static_cast<float>(k) : 0.0f);
  float v[4];
  for (int c = 0; c < s.components; ++c) v[c] = s.startV[c] + s.change[c] * base;
  switch (s.shape) {
    case Shape::Lerp:
      break;
    case Shape::Jump: {
      // Each hop is a parabola over its share of the eased progress, touching down between hops.
      float x = Mathf::Clamp01(e) * static_cast<float>(s.shapeCount);
      float p = x - std::floor(x);
      v[1] += s.shapePower * 4 * p * (1 - p);
      break;
    }
    case Shape::Punch: {
      float swing = std::sin(Mathf::PI * static_cast<float>(s.shapeCount) * e);
      if (swing < 0) swing *= s.shapePower;
      float amount = swing * (1 - Mathf::Clamp01(e));
      for (int c = 0; c < 3; ++c) v[c] = s.startV[c] + s.endV[c] * amount;
      break;
    }
    case Shape::Shake: {
      int segments = static_cast<int>(s.shakePath.size()) - 1;
      if (segments < 1) break;
      float x = Mathf::Clamp01(e) * static_cast<float>(segments);
      int i = std::min(static_cast<int>(x), segments - 1);
      Vec3 off = Vec3::Lerp(s.shakePath[static_cast<size_t>(i)], s.shakePath[static_cast<size_t>(i) + 1],
                            x - static_cast<float>(i));
      v[0] += off.x, v[1] += off.y, v[2] += off.z;
      break;
    }
  }
  Write(s.kind, s.access, v);
}

void TweenManager::MoveValue(uint32_t index, uint32_t generation) {
  Slot& s = At(index);
  for (;;) {
    double from = s.elapsed, to = s.goal;
    if (s.begun && to > from && s.duration > 0) {
      // The common frame: strictly inside the loop after the last one finished, so no loop bookkeeping.
      double local = to - s.delay - s.loopsDone * s.duration;
      if (local > kEps && local < s.duration - kEps) {
        s.elapsed = to;
        RenderAt(s, s.loopsDone, local * s.invDuration);
        if (s.onUpdate && !Fire(index, generation, &Slot::onUpdate)) return;
        if (s.goal == s.elapsed) return;
        continue;
      }
    }
    if (to < from) {
      // Played backwards by a sequence (yoyo pass or rewind): values only, no OnStart/OnComplete.
      s.elapsed = to;
      s.completed = false;
      if (s.begun) {
        double t = std::max(0.0, to - s.delay);
        s.loopsDone = s.duration <= 0 || t <= kEps ? 0 : LoopIndex(s, t);
        Render(s, t, s.loopsDone);
        if (!Fire(index, generation, &Slot::onUpdate)) return;
      }
    } else if (to - s.delay >= -kEps) {
      double t = std::max(0.0, to - s.delay);
      bool starting = !s.begun;
      if (starting && s.duration <= 0 && s.loops < 0) s.loops = 1;
      int done = CompletedLoops(s, t);
      bool finishing = Finite(s) && done >= s.loops && !s.completed;
      s.elapsed = to;
      if (starting || to != from || done != s.loopsDone || finishing) {
        if (starting) {
          s.begun = true;
          Startup(s);
          if (!Fire(index, generation, &Slot::onStart)) return;
        }
        Render(s, t, done);
        if (s.onUpdate && !Fire(index, generation, &Slot::onUpdate)) return;
        while (s.loopsDone < done) {
          ++s.loopsDone;
          if (!Fire(index, generation, &Slot::onStepComplete)) return;
        }
        if (Finite(s) && s.loopsDone >= s.loops && !s.completed) {
          s.completed = true;
          if (!Fire(index, generation, &Slot::onComplete)) return;
          if (!s.parent.IsSet()) KillSlot(index, true);
          return;
        }
      }
    } else {
      s.elapsed = to;  // still waiting out the delay
    }
    if (s.goal == s.elapsed) return;  // else a callback moved the goal (Complete): go on
  }
}

void TweenManager::MoveSequence(uint32_t index, uint32_t generation) {
  Slot& s = At(index);
  for (;;) {
    double to = s.goal;
    double d = s.duration;
    if (to >= s.elapsed) {
      double t1 = to - s.delay;
      if (t1 < -kEps) {
        s.elapsed = to;
        return;
      }
      t1 = std::max(0.0, t1);
      if (!s.begun) {
        if (d <= 0 && s.loops < 0) {
          Console::LogWarning("An empty sequence cannot loop forever; it runs once");
          s.loops = 1;
        }
        s.begun = true;
        s.passIndex = 0;
        s.loopsDone = 0;
        s.seqPos = 0;
        s.passFresh = true;
        s.elapsed = s.delay;
        if (!Fire(index, generation, &Slot::onStart)) return;
        continue;
      }
      if (Finite(s) && s.loopsDone >= s.loops) {
        // Reached when Complete() ends an endless sequence that sits exactly at the end of a pass.
        if (!s.completed) {
          s.completed = true;
          if (!Fire(index, generation, &Slot::onComplete)) return;
          if (!s.parent.IsSet()) KillSlot(index, true);
        }
        return;
      }
      double t0 = std::max(0.0, s.elapsed - s.delay);
      if (s.passPending) {
        // The next pass begins only once time moves past the end of the last one.
        if (t1 <= t0 + kEps && d > 0) {
          s.elapsed = std::max(s.elapsed, to);
          return;
        }
        s.passPending = false;
        if (s.loopType != LoopType::Yoyo) {
          ++silent;
          bool ok = RunPass(index, generation, s.seqPos, 0, false);
          --silent;
          if (!ok) return;
          s.seqPos = 0;
          s.passFresh = true;
        }
      }
      int k = s.passIndex;
      double passStart = k * d, passEnd = passStart + d;
      bool finishes = t1 >= passEnd - kEps;
      double segEnd = finishes ? passEnd : t1;
      s.elapsed = s.delay + segEnd;
      if (std::fabs(s.goal - s.elapsed) <= kEps) s.goal = s.elapsed;
      bool fresh = s.passFresh;
      s.passFresh = false;
      if (!RunPass(index, generation, s.seqPos, PassPosition(s, k, segEnd - passStart), fresh)) return;
      if (finishes) {
        ++s.loopsDone;
        s.passIndex = k + 1;
        s.passPending = true;
        if (!Fire(index, generation, &Slot::onStepComplete)) return;
        if (Finite(s) && s.loopsDone >= s.loops) {
          s.completed = true;
          if (!Fire(index, generation, &Slot::onComplete)) return;
          if (!s.parent.IsSet()) KillSlot(index, true);
          return;
        }
      }
    } else {
      // Played backwards by an outer sequence.
      s.completed = false;
      if (!s.begun) {
        s.elapsed = to;
        return;
      }
      double t1 = std::max(0.0, to - s.delay);
      if (s.passPending) {
        s.passPending = false;
        --s.passIndex;
        --s.loopsDone;
      }
      int k = s.passIndex;
      double passStart = k * d;
      bool crosses = k > 0 && t1 < passStart - kEps;
      double segStart = crosses ? passStart : t1;
      s.elapsed = crosses ? s.delay + passStart : to;
      s.loopsDone = k;
      if (!RunPass(index, generation, s.seqPos, PassPosition(s, k, segStart - passStart), false)) return;
      if (crosses) {
        s.passIndex = k - 1;
        s.loopsDone = k - 1;
        if (s.loopType != LoopType::Yoyo) {
          ++silent;
          bool ok = RunPass(index, generation, s.seqPos, d, false);
          --silent;
          if (!ok) return;
        }
      }
    }
    if (s.goal == s.elapsed) return;
  }
}

bool TweenManager::RunPass(uint32_t index, uint32_t generation, double from, double to, bool inclusiveStart) {
  if (from == to && !inclusiveStart) return true;
  Slot& s = At(index);
  bool forward = to >= from;
  double cur = from;
  bool first = true;
  for (;;) {
    // Stop at every start and end of an item on the way, so that what happens there happens in order.
    double next = to;
    for (const SequenceItem& it : s.items) {
      double xs[2] = {it.start, it.end};
      int n = it.child.IsSet() ? 2 : 1;
      for (int j = 0; j < n; ++j) {
        double x = xs[j];
        if (forward ? (x > cur && x < next) : (x < cur && x > next)) next = x;
      }
    }
    s.seqPos = next;
    if (!StepPass(index, generation, cur, next, first && inclusiveStart)) return false;
    first = false;
    cur = next;
    if (cur == to) return true;
  }
}

bool TweenManager::StepPass(uint32_t index, uint32_t generation, double from, double to, bool inclusiveStart) {
  Slot& s = At(index);
  bool forward = to >= from;
  size_t n = s.items.size();
  for (size_t j = 0; j < n; ++j) {
    const SequenceItem& it = s.items[forward ? j : n - 1 - j];
    if (!it.child.IsSet()) {
      double x = it.start;
      bool hit = forward ? ((inclusiveStart ? x >= from : x > from) && x <= to) : (x >= to && x < from);
      if (hit && silent == 0 && it.callback) {
        it.callback();
        if (!Alive(index, generation)) return false;
      }
      continue;
    }
    Slot* c = Live(it.child);
    if (!c) continue;
    double len = it.end - it.start;
    double local;
    if (forward) {
      if (to < it.start) continue;
      local = std::min(to - it.start, len);
      if (c->begun && c->completed && local == c->elapsed) continue;
    } else {
      if (!c->begun) continue;
      local = std::clamp(to - it.start, 0.0, len);
      if (local == c->elapsed) continue;
    }
    c->goal = local;
    Move(it.child.index);
    if (!Alive(index, generation)) return false;
  }
  return true;
}

// --- frame -----------------------------------------------------------------------------------------------

void TweenManager::Update(float scaledDt, float unscaledDt) {
  if (updating) {
    Console::LogError("TweenManager::Update called from inside a tween callback; ignored");
    return;
  }
  updating = true;
  {
    DispatchScope scope(*this);
    double scaled = scaledDt > 0 ? scaledDt : 0, unscaled = unscaledDt > 0 ? unscaledDt : 0;
    // Tweens created by callbacks during this pass are appended and wait for the next frame.
    size_t n = roots.size(), kept = 0;
    for (size_t i = 0; i < n; ++i) {
      TweenHandle h = roots[i];
      Slot* s = Live(h);
      if (!s || s->parent.IsSet()) continue;
      roots[kept++] = h;
      if (s->target && !s->target.Alive()) {
        KillSlot(h.index, false);
        continue;
      }
      if (s->paused) continue;
      s->goal = s->elapsed + (s->realTime ? unscaled : scaled);
      Move(h.index);
    }
    for (size_t i = n; i < roots.size(); ++i) roots[kept++] = roots[i];
    roots.resize(kept);
  }
  updating = false;
}

// --- control ---------------------------------------------------------------------------------------------

bool TweenManager::IsValid(TweenHandle h) const { return Live(h) != nullptr; }

void TweenManager::Kill(TweenHandle h, bool complete) {
  Slot* s = Live(h);
  if (!s) return;
  if (complete && !s->parent.IsSet()) {
    Complete(h);  // completing kills it, after OnComplete
    return;
  }
  KillSlot(h.index, true);
}

void TweenManager::Complete(TweenHandle h) {
  Slot* s = Live(h);
  if (!s) return;
  if (s->parent.IsSet()) {
    Console::LogWarning("Complete() on a tween inside a sequence is ignored: the sequence drives it");
    return;
  }
  DispatchScope scope(*this);
  if (s->loops < 0) s->loops = LoopIndex(*s, std::max(0.0, s->elapsed - s->delay)) + 1;
  s->goal = s->delay + s->duration * s->loops;
  Move(h.index);  // when the tween is mid-move (a callback of its own), the running move picks up the goal
}

void TweenManager::Pause(TweenHandle h) {
  if (Slot* s = Live(h)) {
    if (s->parent.IsSet())
      Console::LogWarning("Pause() on a tween inside a sequence is ignored: pause the sequence");
    else
      s->paused = true;
  }
}

void TweenManager::Play(TweenHandle h) {
  if (Slot* s = Live(h)) s->paused = false;
}

bool TweenManager::IsPlaying(TweenHandle h) const {
  const Slot* s = Live(h);
  return s && !s->paused;
}

float TweenManager::Elapsed(TweenHandle h) const {
  const Slot* s = Live(h);
  return s ? static_cast<float>(std::max(0.0, s->elapsed - s->delay)) : 0.0f;
}

float TweenManager::Duration(TweenHandle h, bool includeLoops) const {
  const Slot* s = Live(h);
  if (!s) return 0;
  if (!includeLoops) return static_cast<float>(s->duration);
  if (s->loops < 0) return std::numeric_limits<float>::infinity();
  return static_cast<float>(s->duration * s->loops);
}

int TweenManager::KillByTag(std::string_view tag, bool complete) {
  if (tag.empty()) return 0;
  std::vector<TweenHandle> found;
  for (uint32_t i = 0; i < slotCount; ++i) {
    const Slot& s = At(i);
    if (s.state == SlotState::Alive && s.tag == tag) found.push_back({i, s.generation});
  }
  DispatchScope scope(*this);
  int killed = 0;
  for (TweenHandle h : found)
    if (Live(h)) {
      Kill(h, complete);
      ++killed;
    }
  return killed;
}

int TweenManager::KillTarget(ObjectId target, bool complete) {
  if (!target) return 0;
  std::vector<TweenHandle> found;
  for (uint32_t i = 0; i < slotCount; ++i) {
    const Slot& s = At(i);
    if (s.state == SlotState::Alive && s.target == target) found.push_back({i, s.generation});
  }
  DispatchScope scope(*this);
  int killed = 0;
  for (TweenHandle h : found)
    if (Live(h)) {
      Kill(h, complete);
      ++killed;
    }
  return killed;
}

void TweenManager::KillAll(bool complete) {
  std::vector<TweenHandle> found;
  for (uint32_t i = 0; i < slotCount; ++i) {
    const Slot& s = At(i);
    if (s.state == SlotState::Alive && !s.parent.IsSet()) found.push_back({i, s.generation});
  }
  DispatchScope scope(*this);
  for (TweenHandle h : found) Kill(h, complete);
}

void TweenManager::Clear() {
  DispatchScope scope(*this);
  for (uint32_t i = 0; i < slotCount; ++i)
    if (At(i).state == SlotState::Alive && !At(i).parent.IsSet()) KillSlot(i, false);
}

bool TweenManager::IsTweening(std::string_view tag) const {
  if (tag.empty()) return false;
  for (uint32_t i = 0; i < slotCount; ++i) {
    const Slot& s = At(i);
    if (s.state == SlotState::Alive && s.tag == tag) return true;
  }
  return false;
}

// --- sequence building -----------------------------------------------------------------------------------

Slot* TweenManager::EditableSequence(TweenHandle sequence, const char* what) {
  Slot* s = Live(sequence);
  if (!s) return nullptr;
  if (s->kind != Kind::Sequence) {
    Console::LogError(std::string(what) + " needs a sequence; ignored");
    return nullptr;
  }
  if (s->begun || s->parent.IsSet()) {
    Console::LogError(std::string(what) + " on a sequence that has started or sits in another; ignored");
    return nullptr;
  }
  return s;
}

namespace {
void InsertSorted(std::vector<SequenceItem>& items, SequenceItem item) {
  auto pos = std::upper_bound(items.begin(), items.end(), item.start,
                              [](double v, const SequenceItem& it) { return v < it.start; });
  items.insert(pos, std::move(item));
}
}  // namespace

void TweenManager::AddChild(TweenHandle sequence, TweenHandle child, Place place, double at) {
  Slot* s = EditableSequence(sequence, "Adding a tween");
  if (!s) return;
  Slot* c = Live(child);
  if (!c) {
    Console::LogError("A dead tween cannot join a sequence; ignored");
    return;
  }
  if (child == sequence || c->parent.IsSet() || c->begun) {
    Console::LogError("Only a tween that has not started and sits in no sequence can join one; ignored");
    return;
  }
  if (c->loops < 0) {
    Console::LogWarning("Endless loops inside a sequence run once");
    c->loops = 1;
  }
  if (place == Place::AtEnd) at = s->duration;
  if (place == Place::WithLast) at = s->lastInsert;
  at = std::max(0.0, at);
  c->parent = sequence;
  c->paused = false;
  SequenceItem item;
  item.child = child;
  item.start = at + c->delay;  // a delay inside a sequence is an offset
  item.end = item.start + c->duration * c->loops;
  c->delay = 0;
  s->SetDuration(std::max(s->duration, item.end));
  s->lastInsert = at;
  InsertSorted(s->items, std::move(item));
}

void TweenManager::AddCallback(TweenHandle sequence, TweenCallback fn, double at) {
  Slot* s = EditableSequence(sequence, "Adding a callback");
  if (!s) return;
  if (at < 0) at = s->duration;
  SequenceItem item;
  item.start = item.end = at;
  item.callback = std::move(fn);
  s->SetDuration(std::max(s->duration, at));
  s->lastInsert = at;
  InsertSorted(s->items, std::move(item));
}

void TweenManager::AddInterval(TweenHandle sequence, double seconds, bool prepend) {
  Slot* s = EditableSequence(sequence, "Adding an interval");
  if (!s) return;
  seconds = std::max(0.0, seconds);
  if (prepend) {
    for (SequenceItem& it : s->items) it.start += seconds, it.end += seconds;
    s->lastInsert += seconds;
  } else {
    s->lastInsert = s->duration;
  }
  s->SetDuration(s->duration + seconds);
}
