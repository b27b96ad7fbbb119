// Cut-out animation clips: keyframed motion of named rig parts (local position offset, rotation, scale,
// sprite swap, alpha) plus named events at given times. A clip moves parts relative to their rest pose, so
// one clip drives every rig whose parts carry the same names, whatever their proportions.
//
// Authored form (one clip):
//   {"length": 0.8, "loop": false, "ease": "InOutSine",
//    "tracks": {"ArmFront": {"rot": [[0, 0], [0.3, -120, "OutBack"], [0.8, 0]],
//                            "pos": [[0, 0, 0], [0.3, 0.05, 0.02]], "scale": [[0, 1, 1]],
//                            "alpha": [[0, 1]], "sprite": [[0, "face:angry"]]}},
//    "events": [[0.3, "PlaySound"], [0.75, "Attack"]]}
// A key is [time, value(s)..., ease?]; the ease shapes the segment from that key to the next (the clip's
// "ease", else Linear, when absent). Before the first key a channel holds the first value, after the last
// key the last value.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/tween/Ease.h"

// The animatable channels of a part.
enum class RigChannel { PositionX = 0, PositionY, Rotation, ScaleX, ScaleY, Alpha };
inline constexpr int kRigChannelCount = 6;

struct FloatKey {
  float time = 0;
  float value = 0;
  Ease ease = Ease::Linear;  // shapes the segment towards the next key
};

struct SpriteKey {
  float time = 0;
  std::string sprite;  // an asset name, or "alias:suffix" resolved by the playing component
};

struct PartTrack {
  std::string part;
  std::array<std::vector<FloatKey>, kRigChannelCount> channels;
  std::vector<SpriteKey> sprites;
  bool HasChannel(RigChannel c) const { return !channels[static_cast<int>(c)].empty(); }
};

struct AnimationEventKey {
  float time = 0;
  std::string name;
};

class AnimationClip {
 public:
  std::string name;
  float length = 0;
  bool loop = false;
  std::vector<PartTrack> tracks;
  std::vector<AnimationEventKey> events;  // sorted by time

  // Reads a clip; bad entries are logged (with `where`) and skipped, keys and events are sorted by time.
  static AnimationClip FromJson(const std::string& name, const nlohmann::json& j, const std::string& where);

  // The value of a channel at time t (keys sorted by time; an empty channel answers `fallback`).
  static float Sample(const std::vector<FloatKey>& keys, float t, float fallback);
  // The sprite shown at time t: the last key at or before t (the first key before it); nullptr when empty.
  static const std::string* SampleSprite(const std::vector<SpriteKey>& keys, float t);

  // Appends the events whose time lies in the window: (from, to], or [from, to] when includeFrom.
  void CollectEvents(float from, float to, bool includeFrom, std::vector<std::string>& out) const;
};
