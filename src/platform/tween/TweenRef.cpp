// The fluent reference: settings write into the tween's slot, control forwards to the manager.
#include "platform/tween/TweenRef.h"

#include <algorithm>

#include "platform/base/Console.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenSlot.h"

using Slot = TweenDetail::Slot;

namespace {
// An empty function becomes a null pointer, so passing one clears the callback, and a plain
// pointer test tells whether there is something to run.
TweenDetail::Callback Wrap(TweenCallback fn) {
  return fn ? std::make_shared<const TweenCallback>(std::move(fn)) : nullptr;
}

// Timing may change only while nothing depends on it yet.
bool TimingEditable(const Slot& s, const char* what) {
  // A nested tween may not have begun yet, but its sequence keeps the child's start and end in a
  // SequenceItem, which a later change of delay or loops here would not update.
  if (!s.begun && !s.nested) return true;
  Console::LogWarning(std::string(what) + " on a tween that has started or sits in a sequence is ignored");
  return false;
}
}  // namespace

// Looked up afresh on every call, since any callback may have killed the tween in between. Null
// covers both a default-constructed reference and a dead tween, and the settings then do nothing.
Slot* TweenRef::slot() const { return mgr ? mgr->Live(h) : nullptr; }

bool TweenRef::IsValid() const { return mgr && mgr->IsValid(h); }
bool TweenRef::IsPlaying() const { return mgr && mgr->IsPlaying(h); }
float TweenRef::Elapsed() const { return mgr ? mgr->Elapsed(h) : 0.0f; }
float TweenRef::Duration(bool includeLoops) const { return mgr ? mgr->Duration(h, includeLoops) : 0.0f; }

// Leaves overshoot alone, so a value given earlier through the other overload still applies.
TweenRef TweenRef::SetEase(Ease e) const {
  if (Slot* s = slot()) s->ease = e;
  return *this;
}

TweenRef TweenRef::SetEase(Ease e, float overshoot) const {
  if (Slot* s = slot()) {
    s->ease = e;
    s->overshoot = overshoot;
  }
  return *this;
}

TweenRef TweenRef::SetDelay(float seconds) const {
  // The comparison also turns NaN into 0, as it does negative delays.
  if (Slot* s = slot(); s && TimingEditable(*s, "SetDelay")) s->delay = seconds > 0 ? seconds : 0;
  return *this;
}

TweenRef TweenRef::SetLoops(int count, LoopType type) const {
  Slot* s = slot();
  if (!s || !TimingEditable(*s, "SetLoops")) return *this;
  // Sequences are exempt because their duration is the latest end of their items, still 0 when
  // loops are set before anything is appended.
  if (count < 0 && s->kind != TweenDetail::Kind::Sequence && s->duration <= 0) {
    Console::LogWarning("A tween of no duration cannot loop forever; it runs once");
    count = 1;
  }
  // Every negative count is stored as -1, the one mark for endless: -5 gives -1, 0 gives 1, 3
  // stays 3.
  s->loops = count < 0 ? -1 : std::max(1, count);
  s->loopType = type;
  return *this;
}

TweenRef TweenRef::SetUpdate(bool realTime) const {
  if (Slot* s = slot()) s->realTime = realTime;
  return *this;
}

TweenRef TweenRef::SetTag(std::string tag) const {
  if (slot()) mgr->Extra(h.index).tag = std::move(tag);
  return *this;
}

TweenRef TweenRef::SetTarget(ObjectId target) const {
  if (Slot* s = slot()) {
    mgr->Extra(h.index).target = target;
    // Mirrors the target in the slot read every frame, so SlotExtra need not be touched to learn
    // that there is none. An unset id unbinds the tween.
    s->bound = static_cast<bool>(target);
  }
  return *this;
}

TweenRef TweenRef::SetRelative(bool relative) const {
  Slot* s = slot();
  if (!s) return *this;
  if (s->begun || s->fromResolved)
    Console::LogWarning("SetRelative after the tween started or after From() is ignored");
  else
    s->relative = relative;
  return *this;
}

// The scope spans the whole call, so a slot killed by the setter is not reused while ResolveFrom
// is still working on it.
TweenRef TweenRef::From() const {
  if (slot()) {
    TweenManager::DispatchScope scope(*mgr);  // the setter is game code and may kill tweens
    mgr->ResolveFrom(h.index);
  }
  return *this;
}

TweenRef TweenRef::OnStart(TweenCallback fn) const {
  if (slot()) mgr->Extra(h.index).onStart = Wrap(std::move(fn));
  return *this;
}

TweenRef TweenRef::OnUpdate(TweenCallback fn) const {
  if (Slot* s = slot()) {
    TweenDetail::SlotExtra& x = mgr->Extra(h.index);
    x.onUpdate = Wrap(std::move(fn));
    // Tests both callbacks, since clearing one must not silence the other. RefreshGlide reads this
    // flag and so has to come after it.
    s->listens = x.onUpdate || x.onStepComplete;
    s->RefreshGlide();
  }
  return *this;
}

TweenRef TweenRef::OnStepComplete(TweenCallback fn) const {
  if (Slot* s = slot()) {
    TweenDetail::SlotExtra& x = mgr->Extra(h.index);
    x.onStepComplete = Wrap(std::move(fn));
    s->listens = x.onUpdate || x.onStepComplete;
    // On a tween already running this takes effect at once: a new callback ends the short way
    // through Glide, and removing the last one allows it again.
    s->RefreshGlide();
  }
  return *this;
}

TweenRef TweenRef::OnComplete(TweenCallback fn) const {
  // The listens flag stays as it is: Glide never crosses the end of the last loop, so completion
  // goes through the general move anyway.
  if (slot()) mgr->Extra(h.index).onComplete = Wrap(std::move(fn));
  return *this;
}

TweenRef TweenRef::OnKill(TweenCallback fn) const {
  if (slot()) mgr->Extra(h.index).onKill = Wrap(std::move(fn));
  return *this;
}

namespace {
// A handle is only an index and generation within one manager's slots; in another manager it could
// match an unrelated tween. A default-constructed tween reference has a null manager and is
// refused here too.
bool SameManager(const TweenManager* a, const TweenManager* b) {
  if (a == b) return true;
  Console::LogError("A sequence can only hold tweens of its own manager; ignored");
  return false;
}
}  // namespace

TweenRef TweenRef::Append(TweenRef tween) const {
  if (mgr && SameManager(mgr, tween.mgr)) mgr->AddChild(h, tween.h, TweenManager::Place::AtEnd, 0);
  return *this;
}

TweenRef TweenRef::Join(TweenRef tween) const {
  if (mgr && SameManager(mgr, tween.mgr)) mgr->AddChild(h, tween.h, TweenManager::Place::WithLast, 0);
  return *this;
}

TweenRef TweenRef::Insert(float atTime, TweenRef tween) const {
  if (mgr && SameManager(mgr, tween.mgr)) mgr->AddChild(h, tween.h, TweenManager::Place::At, atTime);
  return *this;
}

TweenRef TweenRef::AppendInterval(float seconds) const {
  if (mgr) mgr->AddInterval(h, seconds, false);
  return *this;
}

TweenRef TweenRef::PrependInterval(float seconds) const {
  if (mgr) mgr->AddInterval(h, seconds, true);
  return *this;
}

TweenRef TweenRef::AppendCallback(TweenCallback fn) const {
  if (mgr) mgr->AddCallback(h, std::move(fn), -1);
  return *this;
}

TweenRef TweenRef::InsertCallback(float atTime, TweenCallback fn) const {
  // Clamped because AppendCallback passes -1 as its time to mean the end: an atTime of -2 becomes
  // 0, the start of the sequence.
  if (mgr) mgr->AddCallback(h, std::move(fn), atTime > 0 ? atTime : 0);
  return *this;
}

// Only the manager pointer is tested here and in the calls below; whether the handle still names a
// live tween is left to the manager.
void TweenRef::Kill(bool complete) const {
  if (mgr) mgr->Kill(h, complete);
}

void TweenRef::Complete() const {
  if (mgr) mgr->Complete(h);
}

void TweenRef::Pause() const {
  if (mgr) mgr->Pause(h);
}

void TweenRef::Play() const {
  if (mgr) mgr->Play(h);
}
