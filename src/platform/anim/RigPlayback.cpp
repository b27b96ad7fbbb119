// Clip playback onto rig parts.
#include "platform/anim/RigPlayback.h"

#include <cmath>

#include "platform/render/SpriteRenderer.h"

namespace {
// Plays one clip at a time on the named parts of a figure, fading from the pose on screen to the
// new clip. Start binds tracks to parts and records that pose, Advance moves the clip and blend
// clocks and gathers events, and Apply writes the result, so they are called in that order. A
// part's rest pose is taken when it is first bound, and clip values build on it. Two bit masks per
// part, one bit per channel, tell which channels the clip drives and which are fading back to
// rest. Stored ids tell whether the objects behind the pointers still exist.
constexpr uint8_t Bit(int channel) { return static_cast<uint8_t>(1u << channel); }
}  // namespace

void RigPlayback::SetRoot(SceneObject* r) {
  // The pointer alone is not enough: a new object can sit at the address of a destroyed one, so a
  // dead id forces a fresh start.
  if (r == root && (!r || rootId.Alive())) return;
  root = r;
  rootId = r ? r->Id() : ObjectId{};
  // Parts, bindings and clip belong to the old root and go together. The old parts are left in the
  // pose they have.
  parts.clear();
  bound.clear();
  clip = nullptr;
}

// The returned pointer is kept in the bindings, so entries must not move when other parts are
// added.
RigPlayback::Part* RigPlayback::Bind(const std::string& name) {
  auto it = parts.find(name);
  if (it != parts.end()) return &it->second;
  Part p;
  // The root itself can be a part and is matched first. A name that is not found is stored with a
  // null object, which saves repeating the search; a part added later under it is not noticed
  // until the root changes.
  if (root) p.obj = root->name() == name ? root : root->FindRecursive(name);
  if (p.obj) {
    p.id = p.obj->Id();
    const Transform& t = p.obj->transform();
    // Whatever pose the part has at this moment becomes its rest pose, including changes made by
    // game code before the first clip that names it.
    p.restPos = t.localPosition();
    p.restRot = t.localEulerAngles().z;
    p.restScale = t.localScale();
    p.sprite = p.obj->GetComponent<SpriteRenderer>();
    if (p.sprite) {
      p.restAlpha = p.sprite->color.a;
      p.restSprite = p.sprite->sprite();
    }
  }
  return &parts.emplace(name, std::move(p)).first->second;
}

bool RigPlayback::Alive(Part& p) const { return p.obj && p.id.Alive(); }

float RigPlayback::Current(const Part& p, int channel) const {
  const Transform& t = p.obj->transform();
  switch (static_cast<RigChannel>(channel)) {
    case RigChannel::PositionX:
      return t.localPosition().x;
    case RigChannel::PositionY:
      return t.localPosition().y;
    case RigChannel::Rotation:
      return t.localEulerAngles().z;
    case RigChannel::ScaleX:
      return t.localScale().x;
    case RigChannel::ScaleY:
      return t.localScale().y;
    case RigChannel::Alpha:
      return p.sprite ? p.sprite->color.a : 1;
  }
  return 0;
}

float RigPlayback::Rest(const Part& p, int channel) const {
  switch (static_cast<RigChannel>(channel)) {
    case RigChannel::PositionX:
      return p.restPos.x;
    case RigChannel::PositionY:
      return p.restPos.y;
    case RigChannel::Rotation:
      return p.restRot;
    case RigChannel::ScaleX:
      return p.restScale.x;
    case RigChannel::ScaleY:
      return p.restScale.y;
    case RigChannel::Alpha:
      return p.restAlpha;
  }
  return 0;
}

// Clip values are relative to the rest pose: offsets for position and rotation, factors for scale and alpha.
float RigPlayback::Target(const Part& p, int channel, const PartTrack* track) const {
  const auto& keys = track->channels[static_cast<size_t>(channel)];
  // Mirroring flips horizontal offsets and rotation: with rest x 2 and offset 0.5 the part goes to
  // 1.5 instead of 2.5. Vertical movement, scale and alpha are unaffected.
  float side = mirror ? -1.0f : 1.0f;
  switch (static_cast<RigChannel>(channel)) {
    case RigChannel::PositionX:
      return p.restPos.x + side * AnimationClip::Sample(keys, time, 0);
    case RigChannel::PositionY:
      return p.restPos.y + AnimationClip::Sample(keys, time, 0);
    case RigChannel::Rotation:
      return p.restRot + side * AnimationClip::Sample(keys, time, 0);
    // The last argument is the value that leaves the rest pose unchanged: 1 for factors, 0 for the
    // offsets above.
    case RigChannel::ScaleX:
      return p.restScale.x * AnimationClip::Sample(keys, time, 1);
    case RigChannel::ScaleY:
      return p.restScale.y * AnimationClip::Sample(keys, time, 1);
    case RigChannel::Alpha:
      return p.restAlpha * AnimationClip::Sample(keys, time, 1);
  }
  return 0;
}

// Changes a single component and writes back the others as read, so channels the clip does not
// drive keep their values.
void RigPlayback::Write(Part& p, int channel, float v) {
  Transform& t = p.obj->transform();
  switch (static_cast<RigChannel>(channel)) {
    case RigChannel::PositionX: {
      Vec3 pos = t.localPosition();
      pos.x = v;
      t.SetLocalPosition(pos);
      break;
    }
    case RigChannel::PositionY: {
      Vec3 pos = t.localPosition();
      pos.y = v;
      t.SetLocalPosition(pos);
      break;
    }
    case RigChannel::Rotation: {
      Vec3 e = t.localEulerAngles();
      e.z = v;
      t.SetLocalEulerAngles(e);
      break;
    }
    case RigChannel::ScaleX: {
      Vec3 s = t.localScale();
      s.x = v;
      t.SetLocalScale(s);
      break;
    }
    case RigChannel::ScaleY: {
      Vec3 s = t.localScale();
      s.y = v;
      t.SetLocalScale(s);
      break;
    }
    case RigChannel::Alpha:
      if (p.sprite) p.sprite->color.a = v;
      break;
  }
}

// With the alias "face" set to "sprites/hero/face_", the key "face:happy" gives
// "sprites/hero/face_happy". A key without a colon is used as it stands; an unknown alias fails,
// and Apply then leaves the sprite alone.
bool RigPlayback::ResolveSprite(const std::string& key, std::string& out) const {
  size_t colon = key.find(':');
  if (colon == std::string::npos) {
    out = key;
    return true;
  }
  auto it = spriteAliases.find(key.substr(0, colon));
  if (it == spriteAliases.end()) return false;
  out = it->second + key.substr(colon + 1);
  return true;
}

void RigPlayback::Start(const AnimationClip* next, float blendSeconds, int loop) {
  if (root && !rootId.Alive()) SetRoot(nullptr);
  // The pose now on screen is where the fade starts; channels the next clip leaves alone fade back to rest.
  std::map<Part*, uint8_t> nextMasks;
  bound.clear();
  if (next) {
    for (const PartTrack& track : next->tracks) {
      Part* p = Bind(track.part);
      bound.emplace_back(p, &track);
      uint8_t mask = 0;
      for (int c = 0; c < kRigChannelCount; ++c)
        if (!track.channels[static_cast<size_t>(c)].empty()) mask |= Bit(c);
      // Masks are combined because several tracks may name the same part.
      nextMasks[p] |= mask;
    }
  }
  for (auto& [name, p] : parts) {
    if (!Alive(p)) continue;
    // Taken even in the middle of a fade, so an interrupted blend carries on from where it is
    // without a jump.
    for (int c = 0; c < kRigChannelCount; ++c) p.from[c] = Current(p, c);
    auto m = nextMasks.find(&p);
    uint8_t nextMask = m == nextMasks.end() ? 0 : m->second;
    // Channels driven or still fading before, and not driven next, go back to rest. With active
    // 011 and next 010, restore becomes 001 and active 010.
    p.restoreMask = static_cast<uint8_t>((p.restoreMask | p.activeMask) & ~nextMask);
    p.activeMask = nextMask;
    if (p.spriteSet && p.sprite) {
      bool tracked = false;
      for (auto& [bp, track] : bound)
        if (bp == &p && !track->sprites.empty()) tracked = true;
      // Sprites cannot be blended, so the rest sprite returns at once when the next clip has no
      // sprite track for this part.
      if (!tracked) {
        p.sprite->SetSprite(p.restSprite);
        p.spriteSet = false;
        p.shownKey = nullptr;
      }
    }
  }
  clip = next;
  // A negative setting follows the clip, 1 loops and 0 plays once; without a clip nothing loops.
  looping = next && (loop < 0 ? next->loop : loop == 1);
  time = 0;
  elapsed = 0;
  blend = blendSeconds > 0 ? blendSeconds : 0;
  blendElapsed = 0;
  fresh = true;
}

void RigPlayback::Advance(float dt, std::vector<std::string>& events) {
  if (dt < 0) dt = 0;
  // Counted before the clip test, so that parts finish fading to rest in a state that has no clip.
  blendElapsed += dt;
  if (!clip) return;
  float length = clip->length;
  float from = time;
  // The first step after Start includes its starting moment, so events at time 0 fire. Later steps
  // leave it out, as the step before has covered it.
  bool includeFrom = fresh;
  fresh = false;
  elapsed += dt;
  if (looping && length > 0) {
    float to = from + dt;
    if (to < length) {
      clip->CollectEvents(from, to, includeFrom, events);
      time = to;
      return;
    }
    // The rest of this loop, then whole loops (a huge step fires each event at most once more), then the
    // start of the loop now playing.
    clip->CollectEvents(from, length, includeFrom, events);
    // With length 1, time 0.8 and dt 2.5, the rest is 2.3. Events are gathered over 0.8 to 1, once
    // over the full loop, then over 0 to 0.3, and time becomes 0.3.
    float rest = to - length;
    if (rest >= length) {
      clip->CollectEvents(0, length, true, events);
      rest = std::fmod(rest, length);
    }
    // Landing exactly on the end gives a rest of 0: events at time 0 fire now, and the next step
    // does not repeat them.
    clip->CollectEvents(0, rest, true, events);
    time = rest;
    return;
  }
  float to = from + dt;
  // A clip played once holds its last moment and fires no more events, while the elapsed time runs
  // on, so exit times beyond 1 can still be reached.
  if (to > length) to = length;
  if (to > from || includeFrom) clip->CollectEvents(from, to, includeFrom, events);
  time = to;
}

void RigPlayback::Apply() {
  if (root && !rootId.Alive()) {
    SetRoot(nullptr);
    return;
  }
  // A blend of 0.1 seconds with 0.025 passed gives a weight of 0.25. No blend means full weight at
  // once, which also avoids dividing by zero.
  float w = blend > 0 ? blendElapsed / blend : 1;
  if (w > 1) w = 1;
  // Driven channels.
  for (auto& [p, track] : bound) {
    if (!Alive(*p)) continue;
    for (int c = 0; c < kRigChannelCount; ++c) {
      if (!(p->activeMask & Bit(c)) || track->channels[static_cast<size_t>(c)].empty()) continue;
      float target = Target(*p, c, track);
      Write(*p, c, w < 1 ? Mathf::Lerp(p->from[c], target, w) : target);
    }
    if (!track->sprites.empty() && p->sprite) {
      const std::string* key = AnimationClip::SampleSprite(track->sprites, time);
      // Skips building the name again while the same key shows. The sprite in place is compared
      // too, so one changed by other code is put back.
      const bool unchanged = key && p->spriteSet && key == p->shownKey && p->sprite->sprite() == p->shownSprite;
      std::string name;
      if (key && !unchanged && ResolveSprite(*key, name)) {
        p->shownKey = key;
        p->shownSprite = name;
        p->sprite->SetSprite(std::move(name));
        p->spriteSet = true;
      }
    }
  }
  // Channels fading back to rest.
  for (auto& [name, p] : parts) {
    if (!p.restoreMask || !Alive(p)) continue;
    for (int c = 0; c < kRigChannelCount; ++c)
      if (p.restoreMask & Bit(c)) Write(p, c, w < 1 ? Mathf::Lerp(p.from[c], Rest(p, c), w) : Rest(p, c));
    // The rest value has just been written a last time; clearing the mask then leaves these
    // channels free for other code.
    if (w >= 1) p.restoreMask = 0;
  }
}

// Puts all channels back at once, without a fade, including those no clip has driven. The parts
// and their recorded rest poses are kept for the next Start.
void RigPlayback::RestoreRest() {
  for (auto& [name, p] : parts) {
    if (!Alive(p)) continue;
    for (int c = 0; c < kRigChannelCount; ++c) Write(p, c, Rest(p, c));
    if (p.spriteSet && p.sprite) p.sprite->SetSprite(p.restSprite);
    p.spriteSet = false;
    p.shownKey = nullptr;
    p.activeMask = 0;
    p.restoreMask = 0;
  }
  bound.clear();
  clip = nullptr;
}

float RigPlayback::NormalizedTime() const {
  // A clip of no length counts as played through, and no clip as not begun, which also keeps the
  // division below valid.
  if (!clip || clip->length <= 0) return clip ? 1.0f : 0.0f;
  // Counts whole loops as well: 1.25 seconds into a looping half-second clip answers 2.5.
  return elapsed / clip->length;
}

bool RigPlayback::Finished() const { return clip && !looping && time >= clip->length; }
