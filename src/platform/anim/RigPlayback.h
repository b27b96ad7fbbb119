// Plays one clip at a time onto the parts of a cut-out rig: finds the parts by name below a root object,
// remembers their rest pose, advances the clip's time (loop or once), collects the events crossed, and writes
// the pose, cross-fading from the previous pose for a short blend. Channels the new clip does not drive
// return to the rest pose. Shared by the state-machine Animator and the RigPlayer.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/scene/SceneObject.h"

class SpriteRenderer;

class RigPlayback {
 public:
  // Rigs built facing left are animated with rotations and x offsets mirrored, so one clip serves both sides.
  bool mirror = false;
  // "face" → "sprites/hero/face_": a sprite key "face:hurt" shows "sprites/hero/face_hurt". A key naming an
  // alias the rig lacks changes nothing.
  std::map<std::string, std::string> spriteAliases;

  // The object whose subtree holds the parts (forgets earlier bindings when it changes).
  void SetRoot(SceneObject* root);
  SceneObject* Root() const { return root; }

  // Starts `clip` from time 0 (nullptr stops animating); the pose fades from the current one over `blend` s.
  // loop: 1 loops, 0 plays once, -1 follows the clip's own setting.
  void Start(const AnimationClip* clip, float blend, int loop = -1);
  // Advances by dt seconds (already scaled) and appends the events whose times were crossed; the events at
  // time 0 fire with the first advance after Start.
  void Advance(float dt, std::vector<std::string>& events);
  // Writes the pose of the current time onto the parts.
  void Apply();
  // Puts every part the playback ever touched back to its rest pose and sprite.
  void RestoreRest();

  const AnimationClip* Clip() const { return clip; }
  // Seconds into the clip (wrapped for loops).
  float Time() const { return time; }
  // Seconds since Start, loops not wrapped.
  float Elapsed() const { return elapsed; }
  // Elapsed over the clip's length (0 for an empty clip).
  float NormalizedTime() const;
  // A non-looping clip that has reached its end.
  bool Finished() const;
  bool Looping() const { return looping; }

 private:
  struct Part {
    SceneObject* obj = nullptr;  // nullptr: no part of that name
    ObjectId id;
    SpriteRenderer* sprite = nullptr;
    Vec3 restPos;
    float restRot = 0;
    Vec3 restScale{1, 1, 1};
    float restAlpha = 1;
    std::string restSprite;
    uint8_t activeMask = 0;   // channels the current clip drives
    uint8_t restoreMask = 0;  // channels fading back to rest
    bool spriteSet = false;   // the sprite was swapped by a clip
    // The clip key last shown and the picture it resolved to: a steady frame re-resolves nothing (and
    // allocates nothing) while the picture on the part is still that one.
    const std::string* shownKey = nullptr;
    std::string shownSprite;
    float from[kRigChannelCount] = {};
  };
  Part* Bind(const std::string& name);
  bool Alive(Part& p) const;
  float Current(const Part& p, int channel) const;
  float Rest(const Part& p, int channel) const;
  float Target(const Part& p, int channel, const PartTrack* track) const;
  void Write(Part& p, int channel, float value);
  bool ResolveSprite(const std::string& key, std::string& out) const;

  SceneObject* root = nullptr;
  ObjectId rootId;
  std::map<std::string, Part> parts;
  std::vector<std::pair<Part*, const PartTrack*>> bound;  // parts of the current clip's tracks
  const AnimationClip* clip = nullptr;
  float time = 0;
  float elapsed = 0;
  float blend = 0;
  float blendElapsed = 0;
  bool fresh = false;
  bool looping = false;
};
