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

using TweenDetail::Kind;
using TweenDetail::SequenceItem;
using TweenDetail::Shape;
using TweenDetail::SlotState;
using Slot = TweenDetail::Slot;
using SlotExtra = TweenDetail::SlotExtra;

namespace {

// In seconds. CompletedLoops adds it and LoopIndex subtracts it, so the two differ on purpose at a
// boundary: with duration 1 and t = 1.0, one loop is finished while the position shown is still
// the end of loop 0.
constexpr double kEps = 1e-6;
constexpr uint32_t kChunkShift = 8;
constexpr uint32_t kChunkSize = 1u << kChunkShift;
// Caps loop counts of endless tweens before the cast from double to int, which would be undefined
// for a value out of range. It leaves room for the + 1 in Complete().
constexpr int kMaxLoops = 1 << 30;

// A negative loop count means endless, so code that multiplies by loops or compares against it has
// to ask this first.
bool Finite(const Slot& s) { return s.loops >= 0; }

// Loops finished by local time t (seconds after the delay). A loop's end belongs to it: t == duration has
// finished the first loop.
int CompletedLoops(const Slot& s, double t) {
  if (t < -kEps) return 0;
  // With no length there is nothing to divide by: a finite tween has done all its loops at once,
  // and an endless one counts a single loop.
  if (s.duration <= 0) return Finite(s) ? s.loops : 1;
  int cap = Finite(s) ? s.loops : kMaxLoops;
  // With duration 0.5, t = 1.2 gives floor(2.4) = 2 finished loops; t = 0.9999995 also gives 2,
  // because kEps lifts it over the boundary.
  double k = std::floor((t + kEps) * s.invDuration);
  return k >= cap ? cap : static_cast<int>(k);
}

// The loop local time t lies in, a loop's end belonging to it.
int LoopIndex(const Slot& s, double t) {
  if (s.duration <= 0 || t <= kEps) return 0;
  // ceil minus one keeps a loop's end in that loop: with duration 1, t = 1.0 gives 0 and t = 1.5
  // gives 1. For a finite tween the cap keeps any later time in the last loop.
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
  // The ends are returned exactly, without going through the ease, so that RunPass reaches items
  // placed at 0 or d by plain comparison.
  if (local >= d) return back ? 0 : d;
  if (local <= 0) return back ? d : 0;
  // With d = 2 and local = 0.5, an even pass stands at 0.5 and an odd yoyo pass at 1.5.
  if (s.ease == Ease::Unset || s.ease == Ease::Linear) return back ? d - local : local;
  double u = local * s.invDuration;
  if (back) u = 1 - u;
  // An ease that overshoots would leave the timeline, where no item lies, so the eased progress is
  // held within 0 to 1 before it is scaled to seconds.
  return std::clamp(static_cast<double>(EaseValue(s.ease, static_cast<float>(u), s.overshoot)), 0.0, 1.0) * d;
}

// --- sinks: where a tween's value comes from and goes to ---

template <typename T>
T Pack(const float* v);
template <>
float Pack<float>(const float* v) {
  return v[0];
}
template <>
Vec2 Pack<Vec2>(const float* v) {
  return Vec2{v[0], v[1]};
}
template <>
Vec3 Pack<Vec3>(const float* v) {
  return Vec3{v[0], v[1], v[2]};
}
template <>
Color Pack<Color>(const float* v) {
  return Color{v[0], v[1], v[2], v[3]};
}

void Unpack(float x, float* v) { v[0] = x; }
void Unpack(Vec2 p, float* v) { v[0] = p.x, v[1] = p.y; }
void Unpack(Vec3 p, float* v) { v[0] = p.x, v[1] = p.y, v[2] = p.z; }
void Unpack(Color c, float* v) { v[0] = c.r, v[1] = c.g, v[2] = c.b, v[3] = c.a; }

// A setter and getter given as functions: the setter sits in the slot's sink, the getter with the extras.
template <typename T>
using Setter = std::function<void(T)>;
template <typename T>
void WriteFunction(Slot& s, const float* v) {
  s.SinkAs<Setter<T>>()(Pack<T>(v));
}
template <typename T>
void DropFunction(Slot& s) {
  // The setter was built by placement new in the slot's raw sink, so its destructor has to be
  // called by hand. Release and the manager's destructor do that through SlotExtra::drop.
  s.SinkAs<Setter<T>>().~Setter<T>();
}

// A value tweened in place.
template <typename T>
void WritePointer(Slot& s, const float* v) {
  *s.SinkAs<T*>() = Pack<T>(v);
}
// Serves as SlotExtra::read. Startup and ResolveFrom call it to learn the current value, so T here
// must be the type the sink was built with.
template <typename T>
void ReadPointer(const Slot& s, const SlotExtra&, float* v) {
  Unpack(*s.SinkAs<T*>(), v);
}

// Eased progress of a plain lerp at linear progress u of its current loop, as RenderAt makes it.
inline float Eased(const Slot& s, double u) {
  if (s.loopType == LoopType::Yoyo && (s.loopsDone & 1)) u = 1 - u;
  float e = EaseValue(s.ease, static_cast<float>(u), s.overshoot);
  return s.loopType == LoopType::Incremental ? e + static_cast<float>(s.loopsDone) : e;
}

// The in-place store of a plain lerp, at eased progress e.
inline void StoreInPlace(Slot& s, float e) {
  auto at = [&s, e](int c) { return s.startV[c] + s.change[c] * e; };
  switch (s.kind) {
    case Kind::Float:
      *s.SinkAs<float*>() = at(0);
      break;
    case Kind::Vec2:
      *s.SinkAs<Vec2*>() = Vec2{at(0), at(1)};
      break;
    case Kind::Vec3:
      *s.SinkAs<Vec3*>() = Vec3{at(0), at(1), at(2)};
      break;
    case Kind::Color:
      *s.SinkAs<Color*>() = Color{at(0), at(1), at(2), at(3)};
      break;
    case Kind::Sequence:
      break;
  }
}

// A transform channel of an object found by id.
struct TransformSink {
  ObjectId object;
  TransformChannel channel;
  int8_t axis;  // -1: all three
};
Vec3 ReadChannel(Transform& t, TransformChannel c) {
  switch (c) {
    case TransformChannel::Position:
      return t.position();
    case TransformChannel::LocalPosition:
      return t.localPosition();
    case TransformChannel::LocalScale:
      return t.localScale();
    case TransformChannel::Rotation:
      return t.eulerAngles();
    case TransformChannel::LocalRotation:
      return t.localEulerAngles();
  }
  return Vec3{};
}
void WriteChannel(Transform& t, TransformChannel c, Vec3 v) {
  switch (c) {
    case TransformChannel::Position:
      t.SetPosition(v);
      break;
    case TransformChannel::LocalPosition:
      t.SetLocalPosition(v);
      break;
    case TransformChannel::LocalScale:
      t.SetLocalScale(v);
      break;
    case TransformChannel::Rotation:
      t.SetEulerAngles(v);
      break;
    case TransformChannel::LocalRotation:
      t.SetLocalEulerAngles(v);
      break;
  }
}
void WriteTransform(Slot& s, const float* v) {
  const TransformSink& k = s.SinkAs<TransformSink>();
  SceneObject* o = k.object.Get();
  // The id is looked up on every write, so an object that has gone away turns the write into a
  // no-op instead of a use of a stale pointer.
  if (!o) return;
  Transform& t = o->transform();
  if (k.axis < 0) {
    WriteChannel(t, k.channel, Vec3{v[0], v[1], v[2]});
    return;
  }
  // A single-axis tween reads the channel afresh and replaces one component, so the other two keep
  // whatever they hold now, including what another tween wrote this frame.
  Vec3 now = ReadChannel(t, k.channel);
  (k.axis == 0 ? now.x : (k.axis == 1 ? now.y : now.z)) = v[0];
  WriteChannel(t, k.channel, now);
}
void ReadTransform(const Slot& s, const SlotExtra&, float* v) {
  const TransformSink& k = s.SinkAs<TransformSink>();
  SceneObject* o = k.object.Get();
  // A missing object reads as zero; the matching write does nothing.
  Vec3 now = o ? ReadChannel(o->transform(), k.channel) : Vec3{};
  if (k.axis < 0)
    Unpack(now, v);
  else
    v[0] = k.axis == 0 ? now.x : (k.axis == 1 ? now.y : now.z);
}

// std::get throws if the getter stored in the extras has another type, so read and getter must be
// set together with the same T, as CreateFunction does.
template <typename T>
void ReadFunction(const Slot&, const SlotExtra& x, float* v) {
  Unpack(std::get<std::function<T()>>(x.getter)(), v);
}

}  // namespace

TweenManager::DispatchScope::~DispatchScope() {
  // Only the outermost scope to close flushes. Until then killed slots stay intact, so references
  // to a Slot or SlotExtra held further up the call stack remain usable after a callback kills the
  // tween.
  if (--mgr.dispatchDepth == 0 && !mgr.pendingFree.empty()) mgr.FlushFrees();
}

TweenManager::TweenManager() = default;
// Sinks holding setters end their captures' lives here; nothing is called.
TweenManager::~TweenManager() {
  // Covers dying slots as well as live ones, since a setter stays in the sink until Release.
  for (uint32_t i = 0; i < slotCount; ++i)
    if (At(i).state != SlotState::Free && Extra(i).drop) Extra(i).drop(At(i));
}

// Slots live in fixed blocks of 256: index 300 is slot 44 of chunk 1. Adding a block moves none of
// the older ones, so a Slot& survives tweens being created by a callback.
Slot& TweenManager::At(uint32_t index) const { return chunks[index >> kChunkShift][index & (kChunkSize - 1)]; }
SlotExtra& TweenManager::Extra(uint32_t index) const {
  return extraChunks[index >> kChunkShift][index & (kChunkSize - 1)];
}

Slot* TweenManager::Live(TweenHandle h) const {
  // Generation 0 marks a handle to nothing; KillSlot skips that number when the counter wraps.
  if (h.generation == 0 || h.index >= slotCount) return nullptr;
  Slot& s = At(h.index);
  return s.state == SlotState::Alive && s.generation == h.generation ? &s : nullptr;
}

// Used to check after a callback that the same tween still sits in the slot. Unlike Live it does
// no bounds check, so index must come from an allocated slot.
bool TweenManager::Alive(uint32_t index, uint32_t generation) const {
  const Slot& s = At(index);
  return s.state == SlotState::Alive && s.generation == generation;
}

// Takes a freed slot first and grows by a chunk only when slotCount reaches a multiple of 256. The
// slot keeps the generation it had, which KillSlot raised, so handles to the earlier tween do not
// match the new one.
TweenHandle TweenManager::Allocate(Kind kind) {
  uint32_t index;
  if (!freeList.empty()) {
    index = freeList.back();
    freeList.pop_back();
  } else {
    if ((slotCount & (kChunkSize - 1)) == 0) {
      chunks.push_back(std::make_unique<Slot[]>(kChunkSize));
      extraChunks.push_back(std::make_unique<SlotExtra[]>(kChunkSize));
    }
    index = slotCount++;
  }
  Slot& s = At(index);
  s.state = SlotState::Alive;
  s.kind = kind;
  ++live;
  TweenHandle h{index, s.generation};
  // Every tween enters the root list, also one that soon joins a sequence; Update drops it from
  // the list once it sees it nested.
  roots.push_back(h);
  return h;
}

// Leaves the slot without sink, write or read. The caller must set them before the tween can move,
// and gives at least `components` values in end.
TweenRef TweenManager::CreateValue(Kind kind, int components, const float* end, float duration) {
  TweenHandle h = Allocate(kind);
  Slot& s = At(h.index);
  s.components = static_cast<uint8_t>(components);
  s.SetDuration(duration);
  for (int c = 0; c < components; ++c) Extra(h.index).endV[c] = end[c];
  return TweenRef(this, h);
}

namespace {
template <typename T>
constexpr Kind KindOf() {
  if constexpr (std::is_same_v<T, float>) return Kind::Float;
  if constexpr (std::is_same_v<T, Vec2>) return Kind::Vec2;
  if constexpr (std::is_same_v<T, Vec3>) return Kind::Vec3;
  return Kind::Color;
}
template <typename T>
constexpr int ComponentsOf() {
  // Counts on T being made of floats alone, with no padding, to match the layouts of Pack and
  // Unpack.
  return static_cast<int>(sizeof(T) / sizeof(float));
}
}  // namespace

template <typename T>
TweenRef TweenManager::CreateFunction(std::function<T()> getter, std::function<void(T)> setter, T endValue,
                                      float duration) {
  // An empty std::function throws when called, so both are checked before a slot is taken. The
  // returned empty ref makes the follow-up Live checks in Jump, Punch and Shake skip their setup.
  if (!getter || !setter) {
    Console::LogError("A tween needs both a getter and a setter; none created");
    return {};
  }
  float end[4];
  Unpack(endValue, end);
  TweenRef r = CreateValue(KindOf<T>(), ComponentsOf<T>(), end, duration);
  uint32_t index = r.handle().index;
  Slot& s = At(index);
  SlotExtra& x = Extra(index);
  new (s.sink) Setter<T>(std::move(setter));
  s.write = &WriteFunction<T>;
  x.drop = &DropFunction<T>;
  x.getter = std::move(getter);
  x.read = &ReadFunction<T>;
  return r;
}

// The tween holds the bare address, so the value has to stay where it is for as long as the tween
// can move. Nothing is read from it until Startup or ResolveFrom.
template <typename T>
TweenRef TweenManager::CreatePointer(T* value, T endValue, float duration) {
  if (!value) {
    Console::LogError("A tween needs a value to tween; none created");
    return {};
  }
  float end[4];
  Unpack(endValue, end);
  TweenRef r = CreateValue(KindOf<T>(), ComponentsOf<T>(), end, duration);
  uint32_t index = r.handle().index;
  Slot& s = At(index);
  new (s.sink) T*(value);
  s.write = &WritePointer<T>;
  s.inPlace = true;
  Extra(index).read = &ReadPointer<T>;
  return r;
}

TweenRef TweenManager::To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                          float duration) {
  return CreateFunction<float>(std::move(getter), std::move(setter), endValue, duration);
}
TweenRef TweenManager::To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 endValue,
                          float duration) {
  return CreateFunction<Vec2>(std::move(getter), std::move(setter), endValue, duration);
}
TweenRef TweenManager::To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 endValue,
                          float duration) {
  return CreateFunction<Vec3>(std::move(getter), std::move(setter), endValue, duration);
}
TweenRef TweenManager::To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                          float duration) {
  return CreateFunction<Color>(std::move(getter), std::move(setter), endValue, duration);
}

TweenRef TweenManager::To(float* value, float endValue, float duration) {
  return CreatePointer(value, endValue, duration);
}
TweenRef TweenManager::To(Vec2* value, Vec2 endValue, float duration) {
  return CreatePointer(value, endValue, duration);
}
TweenRef TweenManager::To(Vec3* value, Vec3 endValue, float duration) {
  return CreatePointer(value, endValue, duration);
}
TweenRef TweenManager::To(Color* value, Color endValue, float duration) {
  return CreatePointer(value, endValue, duration);
}

TweenRef TweenManager::To(ObjectId object, TransformChannel channel, Vec3 endValue, float duration) {
  return CreateTransform(object, channel, -1, endValue, duration);
}
TweenRef TweenManager::To(ObjectId object, TransformChannel channel, int axis, float endValue, float duration) {
  if (axis < 0 || axis > 2) {
    Console::LogError("A transform tween's axis is 0, 1 or 2; none created");
    return {};
  }
  // The single end value fills all three components because CreateTransform copies component 0
  // alone for a one-axis tween, whichever axis is chosen.
  return CreateTransform(object, channel, axis, Vec3{endValue, endValue, endValue}, duration);
}

// An axis of -1 makes a three-component tween; 0 to 2 makes a float tween, and WriteTransform puts
// its v[0] on that axis.
TweenRef TweenManager::CreateTransform(ObjectId object, TransformChannel channel, int axis, Vec3 endValue,
                                       float duration) {
  if (!object) {
    Console::LogError("A transform tween needs an object; none created");
    return {};
  }
  float end[3];
  Unpack(endValue, end);
  bool one = axis >= 0;
  TweenRef r = CreateValue(one ? Kind::Float : Kind::Vec3, one ? 1 : 3, end, duration);
  uint32_t index = r.handle().index;
  Slot& s = At(index);
  new (s.sink) TransformSink{object, channel, static_cast<int8_t>(axis)};
  s.write = &WriteTransform;
  Extra(index).read = &ReadTransform;
  return r;
}
TweenRef TweenManager::Jump(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 endValue,
                            float jumpPower, int numJumps, float duration) {
  TweenRef r = To(std::move(getter), std::move(setter), endValue, duration);
  if (Slot* s = Live(r.handle())) {
    SlotExtra& x = Extra(r.handle().index);
    s->shape = Shape::Jump;
    // RenderAt adds the arcs on top of the ordinary lerp to endValue. At least one hop is kept, so
    // a count of 0 or less still jumps once.
    x.shapePower = jumpPower;
    x.shapeCount = std::max(1, numJumps);
  }
  return r;
}

TweenRef TweenManager::Punch(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch, float duration,
                             int vibrato, float elasticity) {
  // The punch vector is stored as the end value, yet it is used as an offset: Startup sets change
  // to 0 for this shape and RenderAt scales endV by the swing.
  TweenRef r = To(std::move(getter), std::move(setter), punch, duration);
  if (Slot* s = Live(r.handle())) {
    SlotExtra& x = Extra(r.handle().index);
    s->shape = Shape::Punch;
    x.shapePower = Mathf::Clamp01(elasticity);
    x.shapeCount = std::max(1, vibrato);
  }
  return r;
}

TweenRef TweenManager::Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter, float duration,
                             float strength, int vibrato) {
  TweenRef r = To(std::move(getter), std::move(setter), Vec3{}, duration);
  Slot* s = Live(r.handle());
  if (!s) return r;
  SlotExtra& x = Extra(r.handle().index);
  s->shape = Shape::Shake;
  // The path is drawn now so that a seeded run shakes the same way every time. Each point swings roughly
  // opposite the previous one and the swings shrink to nothing at the end.
  int points = std::max(2, static_cast<int>(std::lround(std::max(1, vibrato) * s->duration)));
  Random& rng = Random::Global();
  float angle = rng.Range(0.0f, 2 * Mathf::PI);
  x.shakePath.assign(static_cast<size_t>(points) + 1, Vec3{});
  for (int i = 1; i < points; ++i) {
    // Points 0 and `points` stay zero, so the shake starts and ends at rest. With strength 1 and 5
    // segments the inner points lie 0.8, 0.6, 0.4 and 0.2 from the centre.
    float magnitude = strength * (1 - static_cast<float>(i) / points);
    angle += Mathf::PI + rng.Range(-Mathf::PI / 3, Mathf::PI / 3);
    x.shakePath[static_cast<size_t>(i)] = Vec3{std::cos(angle) * magnitude, std::sin(angle) * magnitude, 0};
  }
  return r;
}

TweenRef TweenManager::Sequence() { return TweenRef(this, Allocate(Kind::Sequence)); }

// --- life and death --------------------------------------------------------------------------------------

void TweenManager::KillSlot(uint32_t index, bool notify) {
  Slot& s = At(index);
  if (s.state != SlotState::Alive) return;
  SlotExtra& x = Extra(index);
  DispatchScope scope(*this);
  if (s.bound && !x.target.Alive()) notify = false;  // its object is gone: so may be what OnKill touches
  s.state = SlotState::Dying;
  // The generation rises before OnKill runs, so inside that callback every handle to this tween is
  // already invalid. Wrapping to 0 would collide with the empty handle.
  if (++s.generation == 0) s.generation = 1;
  --live;
  pendingFree.push_back(index);
  // Children die with their sequence and do so without OnKill. One killed earlier has a stale
  // handle and is skipped.
  if (s.kind == Kind::Sequence)
    for (const SequenceItem& it : x.items)
      if (it.child.IsSet() && Live(it.child)) KillSlot(it.child.index, false);
  if (notify && x.onKill) {
    Callback keep = x.onKill;
    (*keep)();
  }
}

void TweenManager::Release(uint32_t index) {
  Slot& s = At(index);
  SlotExtra& x = Extra(index);
  // The drop must come first: the reset below overwrites both the sink and the pointer that knows
  // how to destroy what is in it.
  if (x.drop) x.drop(s);
  uint32_t generation = s.generation;
  s = Slot{};
  // Carried over the reset so that old handles stay stale when the slot is used again.
  s.generation = generation;
  x = SlotExtra{};  // its old callbacks' destructors may kill tweens: FlushFrees holds the frees back
  // The index joins the free list last, so a tween created by one of those destructors cannot be
  // given this slot while it is half cleared.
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

// Calls one of the tween's callbacks, chosen by member pointer, and returns whether the tween is
// still alive. On false the caller must stop at once and leave the tween's state alone. While
// silent is above zero nothing is called and the tween counts as alive.
bool TweenManager::Fire(uint32_t index, uint32_t generation, Callback SlotExtra::*which) {
  if (silent > 0) return true;
  SlotExtra& x = Extra(index);
  if (!(x.*which)) return true;
  Callback keep = x.*which;  // the callback may replace itself
  (*keep)();
  return Alive(index, generation);
}

// --- moving ----------------------------------------------------------------------------------------------

void TweenManager::Move(uint32_t index) {
  Slot& s = At(index);
  if (s.state != SlotState::Alive) return;
  if (s.busy) {
    s.raised = true;
    return;
  }
  if (s.bound && !Extra(index).target.Alive()) {
    KillSlot(index, false);
    return;
  }
  DispatchScope scope(*this);
  uint32_t generation = s.generation;
  s.busy = true;
  s.raised = false;
  if (s.kind == Kind::Sequence)
    MoveSequence(index, generation);
  else
    MoveValue(index, generation);
  // If the generation changed, the tween died during the move and its flags no longer matter.
  // Reading the slot is still valid because the scope above holds its release back.
  if (s.generation == generation) s.busy = false;
}

// Fixes start and change at the first move rather than at creation, so a tween that waits in a
// delay or a sequence starts from the value found then.
void TweenManager::Startup(uint32_t index) {
  Slot& s = At(index);
  // From() has already set startV and change; reading again would replace the chosen start with
  // the current value.
  if (s.fromResolved) return;
  SlotExtra& x = Extra(index);
  x.read(s, x, s.startV);
  bool offsetsOnly = s.shape == Shape::Punch || s.shape == Shape::Shake;
  for (int c = 0; c < s.components; ++c) {
    if (offsetsOnly) {
      s.change[c] = 0;
      continue;
    }
    // For a relative tween the end value was an offset: start 2 and end 3 become end 5 and change
    // 3.
    if (s.relative) x.endV[c] += s.startV[c];
    s.change[c] = x.endV[c] - s.startV[c];
  }
}

// Turns the tween round: the given value becomes the start and the current one the end. With
// current 5 and a relative 2, startV is 7, endV 5 and change -2. It needs read and write to be
// set.
void TweenManager::ResolveFrom(uint32_t index) {
  Slot& s = At(index);
  SlotExtra& x = Extra(index);
  if (s.kind == Kind::Sequence || s.shape == Shape::Punch || s.shape == Shape::Shake) {
    Console::LogWarning("From() applies to plain value tweens only; ignored");
    return;
  }
  if (s.begun || s.fromResolved || s.nested) {
    Console::LogWarning("From() must come before the tween starts or joins a sequence; ignored");
    return;
  }
  float current[4] = {};
  x.read(s, x, current);
  for (int c = 0; c < s.components; ++c) {
    s.startV[c] = s.relative ? current[c] + x.endV[c] : x.endV[c];
    x.endV[c] = current[c];
    s.change[c] = x.endV[c] - s.startV[c];
  }
  s.fromResolved = true;
  // Shows the start value right away, so the target does not keep its old value until the first
  // move.
  s.write(s, s.startV);
}

// Turns local time t into a loop index and a progress within it. `done` matters for zero-length
// tweens alone, where time cannot tell the start from the end: 0 shows the start, anything above
// it the end of the last finished loop.
void TweenManager::Render(uint32_t index, double t, int done) {
  Slot& s = At(index);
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
    // With duration 2 and t = 5, k is 2 and u is 0.5.
    u = std::clamp(t * s.invDuration - k, 0.0, 1.0);
  }
  RenderAt(index, s, k, u);
}

// Computes and writes the value at progress u of loop k. The plain lerp comes first for every
// shape; the shape then adds to it or, for Punch, replaces it.
void TweenManager::RenderAt(uint32_t index, Slot& s, int k, double u) {
  if (s.loopType == LoopType::Yoyo && (k & 1)) u = 1 - u;
  float e = EaseValue(s.ease, static_cast<float>(u), s.overshoot);
  float base = e + (s.loopType == LoopType::Incremental ? static_cast<float>(k) : 0.0f);
  float v[4];
  for (int c = 0; c < s.components; ++c) v[c] = s.startV[c] + s.change[c] * base;
  if (s.shape != Shape::Lerp) {
    const SlotExtra& x = Extra(index);
    switch (s.shape) {
      case Shape::Lerp:
        break;
      case Shape::Jump: {
        // Each hop is a parabola over its share of the eased progress, touching down between hops.
        float hops = Mathf::Clamp01(e) * static_cast<float>(x.shapeCount);
        // 4p(1 - p) is 0 at both ends of a hop and 1 in its middle. With 2 hops, eased progress
        // 0.25 gives hops = 0.5 and p = 0.5, the full jump power; progress 1 gives p = 0, so the
        // jump ends on the ground.
        float p = hops - std::floor(hops);
        v[1] += x.shapePower * 4 * p * (1 - p);
        break;
      }
      case Shape::Punch: {
        // The swing fades out as e nears 1, and its negative half is scaled by the elasticity.
        // With shapeCount 2, e = 0.25 gives 1 * 0.75 = 0.75 of the punch; with elasticity 0.5, e =
        // 0.75 gives -0.5 * 0.25 = -0.125.
        float swing = std::sin(Mathf::PI * static_cast<float>(x.shapeCount) * e);
        if (swing < 0) swing *= x.shapePower;
        float amount = swing * (1 - Mathf::Clamp01(e));
        for (int c = 0; c < 3; ++c) v[c] = s.startV[c] + x.endV[c] * amount;
        break;
      }
      case Shape::Shake: {
        int segments = static_cast<int>(x.shakePath.size()) - 1;
        if (segments < 1) break;
        float along = Mathf::Clamp01(e) * static_cast<float>(segments);
        // At e = 1 `along` equals segments; the limit keeps point i + 1 inside the path, and the
        // lerp then lands on the final zero point.
        int i = std::min(static_cast<int>(along), segments - 1);
        Vec3 off = Vec3::Lerp(x.shakePath[static_cast<size_t>(i)], x.shakePath[static_cast<size_t>(i) + 1],
                              along - static_cast<float>(i));
        v[0] += off.x, v[1] += off.y, v[2] += off.z;
        break;
      }
    }
  }
  s.write(s, v);
}

// Moves a value tween to its goal, repeating while callbacks push the goal further. State is
// stored before each callback, so one that calls back into the manager sees the tween where it now
// stands. A false from Fire ends the move.
void TweenManager::MoveValue(uint32_t index, uint32_t generation) {
  Slot& s = At(index);
  SlotExtra& x = Extra(index);
  for (;;) {
    double from = s.elapsed, to = x.goal;
    if (s.begun && to > from && s.duration > 0) {
      // The common frame: strictly inside the loop after the last one finished, so no loop bookkeeping.
      double local = to - s.delay - s.loopsDone * s.duration;
      if (local > kEps && local < s.duration - kEps) {
        s.elapsed = to;
        RenderAt(index, s, s.loopsDone, local * s.invDuration);
        if (s.listens && !Fire(index, generation, &SlotExtra::onUpdate)) return;
        if (x.goal == s.elapsed) return;
        continue;
      }
    }
    if (to < from) {
      // Played backwards by a sequence (yoyo pass or rewind): values only, no OnStart/OnComplete.
      s.elapsed = to;
      // Cleared so that the tween can finish again when its sequence plays forward once more.
      // begun stays set, so OnStart does not fire a second time.
      s.completed = false;
      if (s.begun) {
        double t = std::max(0.0, to - s.delay);
        // Going back, a loop's end counts as inside that loop, so the loop becomes unfinished
        // again and its OnStepComplete can fire on the next forward run.
        s.loopsDone = s.duration <= 0 || t <= kEps ? 0 : LoopIndex(s, t);
        Render(index, t, s.loopsDone);
        if (!Fire(index, generation, &SlotExtra::onUpdate)) return;
      }
    } else if (to - s.delay >= -kEps) {
      double t = std::max(0.0, to - s.delay);
      bool starting = !s.begun;
      // Zero-length loops without end could never finish, so they are reduced to one.
      if (starting && s.duration <= 0 && s.loops < 0) s.loops = 1;
      int done = CompletedLoops(s, t);
      bool finishing = Finite(s) && done >= s.loops && !s.completed;
      s.elapsed = to;
      // A tween already started and asked for the place it is at does nothing, unless there is
      // still a loop or the completion to report.
      if (starting || to != from || done != s.loopsDone || finishing) {
        if (starting) {
          // Set before Startup and OnStart, so that the tween already counts as started while the
          // getter and the callback run.
          s.begun = true;
          s.RefreshGlide();
          Startup(index);
          if (!Fire(index, generation, &SlotExtra::onStart)) return;
        }
        Render(index, t, done);
        if (s.listens && !Fire(index, generation, &SlotExtra::onUpdate)) return;
        // The value is rendered once for the whole step, but each loop passed is reported: with
        // duration 0.1, a first step of 0.35 fires OnStepComplete three times.
        while (s.loopsDone < done) {
          ++s.loopsDone;
          if (!Fire(index, generation, &SlotExtra::onStepComplete)) return;
        }
        if (Finite(s) && s.loopsDone >= s.loops && !s.completed) {
          s.completed = true;
          if (!Fire(index, generation, &SlotExtra::onComplete)) return;
          // A nested tween is kept alive after completing, since its sequence may play it
          // backwards or repeat it; it dies when the sequence does.
          if (!s.nested) KillSlot(index, true);
          return;
        }
      }
    } else {
      s.elapsed = to;  // still waiting out the delay
    }
    if (x.goal == s.elapsed) return;  // else a callback moved the goal (Complete): go on
  }
}

// Cuts the way to the goal at pass ends and plays one piece per turn of the loop. passIndex is the
// pass being played and seqPos the place on its timeline. passPending says that a pass has ended
// but the next has not begun, and passFresh that items at the pass's very start are still to be
// hit. With d = 1, going from 0 to 2.5 takes the pieces 0 to 1, 1 to 2 and 2 to 2.5.
void TweenManager::MoveSequence(uint32_t index, uint32_t generation) {
  Slot& s = At(index);
  SlotExtra& x = Extra(index);
  for (;;) {
    double to = x.goal;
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
        x.passIndex = 0;
        s.loopsDone = 0;
        x.seqPos = 0;
        x.passFresh = true;
        // The clock is put at the end of the delay and the loop turns again, so the time left past
        // the delay is played in this same move.
        s.elapsed = s.delay;
        if (!Fire(index, generation, &SlotExtra::onStart)) return;
        continue;
      }
      if (Finite(s) && s.loopsDone >= s.loops) {
        // Reached when Complete() ends an endless sequence that sits exactly at the end of a pass.
        if (!s.completed) {
          s.completed = true;
          if (!Fire(index, generation, &SlotExtra::onComplete)) return;
          if (!s.nested) KillSlot(index, true);
        }
        return;
      }
      double t0 = std::max(0.0, s.elapsed - s.delay);
      if (x.passPending) {
        // The next pass begins only once time moves past the end of the last one.
        if (t1 <= t0 + kEps && d > 0) {
          s.elapsed = std::max(s.elapsed, to);
          return;
        }
        x.passPending = false;
        if (s.loopType != LoopType::Yoyo) {
          // A restarting pass first takes its children back to 0 with callbacks muted. A yoyo pass
          // needs no rewind: it sets off from where the last one stopped, and as passFresh stays
          // off, callbacks at the turning point do not fire twice.
          ++silent;
          bool ok = RunPass(index, generation, x.seqPos, 0, false);
          --silent;
          if (!ok) return;
          x.seqPos = 0;
          x.passFresh = true;
        }
      }
      int k = x.passIndex;
      double passStart = k * d, passEnd = passStart + d;
      bool finishes = t1 >= passEnd - kEps;
      double segEnd = finishes ? passEnd : t1;
      s.elapsed = s.delay + segEnd;
      // The return test below compares goal and elapsed exactly. If the goal is 0.9999999 and the
      // pass ends at 1, elapsed becomes 1; without the snap the next turn would see a smaller goal
      // and play backwards.
      if (std::fabs(x.goal - s.elapsed) <= kEps) x.goal = s.elapsed;
      bool fresh = x.passFresh;
      x.passFresh = false;
      if (!RunPass(index, generation, x.seqPos, PassPosition(s, k, segEnd - passStart), fresh)) return;
      if (finishes) {
        // The counters are advanced before OnStepComplete, so a callback that completes the
        // sequence finds the pass already counted.
        ++s.loopsDone;
        x.passIndex = k + 1;
        x.passPending = true;
        if (!Fire(index, generation, &SlotExtra::onStepComplete)) return;
        if (Finite(s) && s.loopsDone >= s.loops) {
          s.completed = true;
          if (!Fire(index, generation, &SlotExtra::onComplete)) return;
          if (!s.nested) KillSlot(index, true);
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
      // The pass that would come next never began, so going back undoes that step and re-enters
      // the finished pass from its end.
      if (x.passPending) {
        x.passPending = false;
        --x.passIndex;
        --s.loopsDone;
      }
      int k = x.passIndex;
      double passStart = k * d;
      // With d = 1, in pass 2 and heading for 0.5, this turn stops at 2, and later turns play pass
      // 1 down to 1 and pass 0 down to 0.5.
      bool crosses = k > 0 && t1 < passStart - kEps;
      double segStart = crosses ? passStart : t1;
      s.elapsed = crosses ? s.delay + passStart : to;
      s.loopsDone = k;
      if (!RunPass(index, generation, x.seqPos, PassPosition(s, k, segStart - passStart), false)) return;
      if (crosses) {
        x.passIndex = k - 1;
        s.loopsDone = k - 1;
        // The earlier pass must be entered from its end, but a restarting sequence now stands at
        // 0, so its children are run forward to d with callbacks muted. With yoyo the place is
        // already right.
        if (s.loopType != LoopType::Yoyo) {
          ++silent;
          bool ok = RunPass(index, generation, x.seqPos, d, false);
          --silent;
          if (!ok) return;
        }
      }
    }
    if (x.goal == s.elapsed) return;
  }
}

// Walks the timeline from one position to another, in either direction, and returns false if the
// sequence died on the way. With an item from 1 to 2, going from 0 to 3 makes the steps 0 to 1, 1
// to 2 and 2 to 3. The item list cannot change meanwhile, because EditableSequence refuses a
// sequence that has begun.
bool TweenManager::RunPass(uint32_t index, uint32_t generation, double from, double to, bool inclusiveStart) {
  if (from == to && !inclusiveStart) return true;
  SlotExtra& x = Extra(index);
  bool forward = to >= from;
  double cur = from;
  bool first = true;
  for (;;) {
    // Stop at every start and end of an item on the way, so that what happens there happens in order.
    double next = to;
    for (const SequenceItem& it : x.items) {
      double xs[2] = {it.start, it.end};
      int n = it.child.IsSet() ? 2 : 1;
      for (int j = 0; j < n; ++j) {
        double at = xs[j];
        // Strict comparisons leave out the current stop, so each step advances; if no boundary is
        // left between, next stays at `to` and the walk ends there by exact equality.
        if (forward ? (at > cur && at < next) : (at < cur && at > next)) next = at;
      }
    }
    // Stored before the step, so seqPos is already right if a callback ends the step early.
    x.seqPos = next;
    if (!StepPass(index, generation, cur, next, first && inclusiveStart)) return false;
    first = false;
    cur = next;
    if (cur == to) return true;
  }
}

bool TweenManager::StepPass(uint32_t index, uint32_t generation, double from, double to, bool inclusiveStart) {
  SlotExtra& x = Extra(index);
  bool forward = to >= from;
  size_t n = x.items.size();
  for (size_t j = 0; j < n; ++j) {
    // Backwards the items are visited in reverse, so where two items touch the same value the
    // earlier one has the last word.
    const SequenceItem& it = x.items[forward ? j : n - 1 - j];
    if (!it.child.IsSet()) {
      double at = it.start;
      // The step leaves out its starting point and includes its end, so a callback on a boundary
      // belongs to one step: at 1 it fires for 0 to 1 and not for 1 to 2. inclusiveStart is for a
      // fresh pass, where a callback at 0 would otherwise be missed.
      bool hit = forward ? ((inclusiveStart ? at >= from : at > from) && at <= to) : (at >= to && at < from);
      if (hit && silent == 0 && it.callback) {
        it.callback();
        if (!Alive(index, generation)) return false;
      }
      continue;
    }
    Slot* c = Live(it.child);
    // A child killed on its own leaves its item behind; the time it took stays in the sequence as
    // a gap.
    if (!c) continue;
    double len = it.end - it.start;
    double local;
    if (forward) {
      if (to < it.start) continue;
      // Held at the child's full length, so a step that ends beyond the item still brings the
      // child exactly to its end. A child already completed there is left alone.
      local = std::min(to - it.start, len);
      if (c->begun && c->completed && local == c->elapsed) continue;
    } else {
      if (!c->begun) continue;
      // Positions before the item clamp to 0, which takes a child that had begun back to its start
      // value.
      local = std::clamp(to - it.start, 0.0, len);
      if (local == c->elapsed) continue;
    }
    Extra(it.child.index).goal = local;
    Move(it.child.index);
    // A callback of the child may have killed this sequence, and the children with it.
    if (!Alive(index, generation)) return false;
  }
  return true;
}

// --- frame -----------------------------------------------------------------------------------------------

template <typename Draw>
void TweenManager::Emit(uint32_t index, Slot& s, Draw draw) {
  // Marked busy as a move would be: a setter that completes its own tween has it finished right after.
  uint32_t generation = s.generation;
  s.busy = true;
  s.raised = false;
  draw();
  if (s.generation != generation) return;
  s.busy = false;
  // Complete() called from the setter found the tween busy and only set the goal; this carries it
  // out.
  if (s.raised) Move(index);
}

// The quick way through a frame. True means the step is done; false sends Update to Move with
// nothing changed here. No callback is fired on this path, so tweens that need OnUpdate or
// OnStepComplete have to go through Move.
inline bool TweenManager::Glide(uint32_t index, Slot& s, double to) {
  if (!s.glides || !(to > s.elapsed)) return false;
  double local = to - s.delay - s.loopsDone * s.duration;
  if (local > kEps && local < s.duration - kEps) {
    // Inside the loop after the last one finished: no loop bookkeeping.
    s.elapsed = to;
    // A plain store can call nothing back, so this case skips Emit's bookkeeping altogether.
    if (s.inPlace) {
      StoreInPlace(s, Eased(s, local * s.invDuration));
      return true;
    }
    if (s.shape != Shape::Lerp) {
      Emit(index, s, [&] { RenderAt(index, s, s.loopsDone, local * s.invDuration); });
      return true;
    }
    float e = Eased(s, local * s.invDuration);
    float v[4];
    for (int c = 0; c < s.components; ++c) v[c] = s.startV[c] + s.change[c] * e;
    Emit(index, s, [&] { s.write(s, v); });
    return true;
  }
  return Turn(index, s, to);
}

bool TweenManager::Turn(uint32_t index, Slot& s, double to) {
  // Across the end of a loop that is not the last (the last one's OnComplete and kill take the general way).
  double t = to - s.delay;
  // Still in the delay: Move does the waiting.
  if (t < 0) return false;
  int done = CompletedLoops(s, t);
  if (Finite(s) && done >= s.loops) return false;
  s.elapsed = to;
  // Jumps over several loops at once if the step is long. With duration 1 and 3 loops, going from
  // 0.9 to 1.1 gives done = 1, and Render shows loop 1 at progress 0.1.
  s.loopsDone = done;
  Emit(index, s, [&] { Render(index, t, done); });
  return true;
}

void TweenManager::Update(float scaledDt, float unscaledDt) {
  if (updating) {
    Console::LogError("TweenManager::Update called from inside a tween callback; ignored");
    return;
  }
  updating = true;
  {
    // Held for the whole pass, so no slot is freed or reused while the loop works with references
    // into it.
    DispatchScope scope(*this);
    // Negative and NaN steps both fail the comparison and count as 0, so a frame cannot move a
    // tween backwards.
    double scaled = scaledDt > 0 ? scaledDt : 0, unscaled = unscaledDt > 0 ? unscaledDt : 0;
    // Tweens created by callbacks during this pass are appended and wait for the next frame.
    size_t n = roots.size(), kept = 0;
    for (size_t i = 0; i < n; ++i) {
      // Copied, not referenced: a callback that creates a tween may make roots reallocate.
      TweenHandle h = roots[i];
      Slot& s = At(h.index);
      // Entries of dead tweens and of those that joined a sequence are dropped here, by not being
      // copied down. The generation check catches a slot that already holds a newer tween.
      if (s.state != SlotState::Alive || s.generation != h.generation || s.nested) continue;
      roots[kept++] = h;
      // Checked before the pause, so a paused tween also dies with its object.
      if (s.bound && !Extra(h.index).target.Alive()) {
        KillSlot(h.index, false);
        continue;
      }
      if (s.paused) continue;
      double to = s.elapsed + (s.realTime ? unscaled : scaled);
      if (Glide(h.index, s, to)) continue;
      Extra(h.index).goal = to;
      Move(h.index);
    }
    // Moves the tweens added during the pass down behind the kept ones, closing the gap. kept is
    // never above i, so nothing is overwritten before it is read.
    for (size_t i = n; i < roots.size(); ++i) roots[kept++] = roots[i];
    roots.resize(kept);
  }
  updating = false;
}

// --- control ---------------------------------------------------------------------------------------------

bool TweenManager::IsValid(TweenHandle h) const { return Live(h) != nullptr; }

// A nested tween is killed without completing even if `complete` is set, since its sequence alone
// drives its time.
void TweenManager::Kill(TweenHandle h, bool complete) {
  Slot* s = Live(h);
  if (!s) return;
  if (complete && !s->nested) {
    Complete(h);  // completing kills it, after OnComplete
    return;
  }
  KillSlot(h.index, true);
}

void TweenManager::Complete(TweenHandle h) {
  Slot* s = Live(h);
  if (!s) return;
  if (s->nested) {
    Console::LogWarning("Complete() on a tween inside a sequence is ignored: the sequence drives it");
    return;
  }
  DispatchScope scope(*this);
  // An endless tween ends with the loop it is in: with duration 1 and 2.3 s played, LoopIndex
  // gives 2, loops becomes 3 and the goal is 3 s. The goal then takes the normal path, so the
  // callbacks on the way still fire. A pause does not hold this back.
  if (s->loops < 0) s->loops = LoopIndex(*s, std::max(0.0, s->elapsed - s->delay)) + 1;
  Extra(h.index).goal = s->delay + s->duration * s->loops;
  Move(h.index);  // when the tween is mid-move (a callback of its own), the running move picks up the goal
}

void TweenManager::Pause(TweenHandle h) {
  if (Slot* s = Live(h)) {
    // Update looks at the pause flag of root tweens alone, so on a nested one it would have no
    // effect.
    if (s->nested)
      Console::LogWarning("Pause() on a tween inside a sequence is ignored: pause the sequence");
    else
      s->paused = true;
  }
}

void TweenManager::Play(TweenHandle h) {
  if (Slot* s = Live(h)) s->paused = false;
}

// Tells that the tween is alive and not paused itself. One waiting out its delay counts as
// playing, and a nested one does not reflect a pause of its sequence.
bool TweenManager::IsPlaying(TweenHandle h) const {
  const Slot* s = Live(h);
  return s && !s->paused;
}

// Time since the delay ended, summed over all loops rather than starting again with each one.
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
  // The handles are collected before anything is killed, because callbacks may kill or create
  // tweens. Those created meanwhile are not touched, and those that died meanwhile fail the Live
  // check and are not counted.
  std::vector<TweenHandle> found;
  for (uint32_t i = 0; i < slotCount; ++i) {
    const Slot& s = At(i);
    if (s.state == SlotState::Alive && Extra(i).tag == tag) found.push_back({i, s.generation});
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

// Matches tweens bound to the target; one that merely writes to the object's transform without
// being bound is left alone.
int TweenManager::KillTarget(ObjectId target, bool complete) {
  if (!target) return 0;
  std::vector<TweenHandle> found;
  for (uint32_t i = 0; i < slotCount; ++i) {
    const Slot& s = At(i);
    if (s.state == SlotState::Alive && s.bound && Extra(i).target == target) found.push_back({i, s.generation});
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
    // Nested tweens are left to their sequence, which kills them along with itself.
    if (s.state == SlotState::Alive && !s.nested) found.push_back({i, s.generation});
  }
  DispatchScope scope(*this);
  for (TweenHandle h : found) Kill(h, complete);
}

// Drops everything without completing and without OnKill, unlike KillAll.
void TweenManager::Clear() {
  DispatchScope scope(*this);
  for (uint32_t i = 0; i < slotCount; ++i)
    if (At(i).state == SlotState::Alive && !At(i).nested) KillSlot(i, false);
}

bool TweenManager::IsTweening(std::string_view tag) const {
  if (tag.empty()) return false;
  for (uint32_t i = 0; i < slotCount; ++i)
    if (At(i).state == SlotState::Alive && Extra(i).tag == tag) return true;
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
  if (s->begun || s->nested) {
    Console::LogError(std::string(what) + " on a sequence that has started or sits in another; ignored");
    return nullptr;
  }
  return s;
}

namespace {
void InsertSorted(std::vector<SequenceItem>& items, SequenceItem item) {
  // upper_bound puts an item behind those with the same start, so items that start together run in
  // the order they were added.
  auto pos = std::upper_bound(items.begin(), items.end(), item.start,
                              [](double v, const SequenceItem& it) { return v < it.start; });
  items.insert(pos, std::move(item));
}
}  // namespace

void TweenManager::AddChild(TweenHandle sequence, TweenHandle child, Place place, double at) {
  Slot* s = EditableSequence(sequence, "Adding a tween");
  if (!s) return;
  SlotExtra& x = Extra(sequence.index);
  Slot* c = Live(child);
  if (!c) {
    Console::LogError("A dead tween cannot join a sequence; ignored");
    return;
  }
  if (child == sequence || c->nested || c->begun) {
    Console::LogError("Only a tween that has not started and sits in no sequence can join one; ignored");
    return;
  }
  if (c->loops < 0) {
    Console::LogWarning("Endless loops inside a sequence run once");
    c->loops = 1;
  }
  if (place == Place::AtEnd) at = s->duration;
  // lastInsert holds the place before the child's delay was added, so a tween joined to a delayed
  // one starts at the undelayed time.
  if (place == Place::WithLast) at = x.lastInsert;
  at = std::max(0.0, at);
  Extra(child.index).parent = sequence;
  c->nested = true;
  c->paused = false;
  SequenceItem item;
  item.child = child;
  // With a sequence 2 s long, appending a tween of delay 0.5, duration 1 and 2 loops gives an item
  // from 2.5 to 4.5, a sequence of 4.5 s and lastInsert 2.
  item.start = at + c->delay;  // a delay inside a sequence is an offset
  item.end = item.start + c->duration * c->loops;
  // The delay now lives in the item's start; left in the child as well, it would be waited out
  // twice.
  c->delay = 0;
  s->SetDuration(std::max(s->duration, item.end));
  x.lastInsert = at;
  InsertSorted(x.items, std::move(item));
}

void TweenManager::AddCallback(TweenHandle sequence, TweenCallback fn, double at) {
  Slot* s = EditableSequence(sequence, "Adding a callback");
  if (!s) return;
  SlotExtra& x = Extra(sequence.index);
  // A negative time means the current end of the sequence.
  if (at < 0) at = s->duration;
  SequenceItem item;
  item.start = item.end = at;
  item.callback = std::move(fn);
  s->SetDuration(std::max(s->duration, at));
  x.lastInsert = at;
  InsertSorted(x.items, std::move(item));
}

void TweenManager::AddInterval(TweenHandle sequence, double seconds, bool prepend) {
  Slot* s = EditableSequence(sequence, "Adding an interval");
  if (!s) return;
  SlotExtra& x = Extra(sequence.index);
  seconds = std::max(0.0, seconds);
  if (prepend) {
    // All items shift by the same amount, so their order by start still holds.
    for (SequenceItem& it : x.items) it.start += seconds, it.end += seconds;
    x.lastInsert += seconds;
  } else {
    // An appended interval adds no item, just length. A tween joined with it starts where the
    // interval does.
    x.lastInsert = s->duration;
  }
  s->SetDuration(s->duration + seconds);
}
