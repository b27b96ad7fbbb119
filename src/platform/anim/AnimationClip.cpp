// Parsing and sampling of cut-out clips.
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/base/Console.h"

namespace {

// Picks the ease of one key: the name at `index` when there is a string there, otherwise the
// fallback. The result tells whether the key carried its own ease; `out` is set either way.
bool ReadEase(const nlohmann::json& key, size_t index, Ease fallback, Ease& out) {
  out = fallback;
  if (key.size() > index && key[index].is_string()) {
    out = EaseFromName(key[index].get<std::string>());
    return true;
  }
  return false;
}

// Reads keys of `valueCount` numbers into the channels starting at `first`.
void ReadFloatKeys(const nlohmann::json& keys, int valueCount, PartTrack& track, RigChannel first, Ease clipEase,
                   const std::string& where) {
  if (!keys.is_array()) {
    Console::LogError(where + ": keys must be a list");
    return;
  }
  for (const auto& key : keys) {
    // A key needs its time plus valueCount numbers, so a "pos" key has at least three elements.
    // The size is tested before any indexing, and the loop below stops at the first value that is
    // not a number.
    bool ok = key.is_array() && key.size() >= static_cast<size_t>(valueCount + 1) && key[0].is_number();
    for (int i = 0; ok && i < valueCount; ++i) ok = key[static_cast<size_t>(i + 1)].is_number();
    if (!ok) {
      Console::LogError(where + ": bad key " + key.dump());
      continue;
    }
    Ease ease;
    // The optional ease follows the values: index 2 for "rot", as in [0.3, -120, "OutBack"], and
    // index 3 for "pos" and "scale".
    ReadEase(key, static_cast<size_t>(valueCount + 1), clipEase, ease);
    for (int i = 0; i < valueCount; ++i) {
      FloatKey k{key[0].get<float>(), key[static_cast<size_t>(i + 1)].get<float>(), ease};
      // Splits one key over neighbouring channels: "pos" key [0.3, 0.05, 0.02] puts 0.05 in
      // PositionX and 0.02 in PositionY, with the same time and ease. This relies on X and Y
      // staying adjacent in RigChannel.
      track.channels[static_cast<size_t>(static_cast<int>(first) + i)].push_back(k);
    }
  }
}

}  // namespace

// Builds the clip piece by piece, so a malformed key, track or event costs only itself and the
// rest still loads. When the JSON is not an object, the result has just its name and a length of
// 0.
AnimationClip AnimationClip::FromJson(const std::string& clipName, const nlohmann::json& j, const std::string& where) {
  AnimationClip clip;
  clip.name = clipName;
  if (!j.is_object()) {
    Console::LogError(where + ": a clip must be an object");
    return clip;
  }
  const Fields f(j, where);
  f.Read("length", clip.length);
  f.Read("loop", clip.loop);
  Ease clipEase = Ease::Linear;
  // Must be settled before the tracks are read, because keys without an ease copy this value as
  // they are parsed.
  if (std::string ease; f.Read("ease", ease)) clipEase = EaseFromName(ease);

  if (j.contains("tracks")) {
    const auto& tracks = j["tracks"];
    if (!tracks.is_object()) {
      Console::LogError(where + ": \"tracks\" must map part names to tracks");
    } else {
      for (auto it = tracks.begin(); it != tracks.end(); ++it) {
        PartTrack track;
        track.part = it.key();
        const auto& t = it.value();
        std::string at = where + "/" + track.part;
        if (!t.is_object()) {
          Console::LogError(at + ": a track must be an object");
          continue;
        }
        for (auto ch = t.begin(); ch != t.end(); ++ch) {
          const std::string& kind = ch.key();
          if (kind == "pos")
            ReadFloatKeys(ch.value(), 2, track, RigChannel::PositionX, clipEase, at + "/pos");
          else if (kind == "rot")
            ReadFloatKeys(ch.value(), 1, track, RigChannel::Rotation, clipEase, at + "/rot");
          else if (kind == "scale")
            ReadFloatKeys(ch.value(), 2, track, RigChannel::ScaleX, clipEase, at + "/scale");
          else if (kind == "alpha")
            ReadFloatKeys(ch.value(), 1, track, RigChannel::Alpha, clipEase, at + "/alpha");
          else if (kind == "sprite") {
            if (!ch.value().is_array()) {
              Console::LogError(at + "/sprite: keys must be a list");
              continue;
            }
            for (const auto& key : ch.value()) {
              if (key.is_array() && key.size() >= 2 && key[0].is_number() && key[1].is_string())
                track.sprites.push_back({key[0].get<float>(), key[1].get<std::string>()});
              else
                Console::LogError(at + "/sprite: bad key " + key.dump());
            }
          } else {
            Console::LogError(at + ": unknown channel \"" + kind + "\"");
          }
        }
        // Sample's binary search and the length calculation below both depend on this order. The
        // stable sort keeps keys with equal times as authored, so two keys at one inner time make
        // a jump: from that time on, the later one applies.
        for (auto& keys : track.channels)
          std::stable_sort(keys.begin(), keys.end(),
                           [](const FloatKey& a, const FloatKey& b) { return a.time < b.time; });
        std::stable_sort(track.sprites.begin(), track.sprites.end(),
                         [](const SpriteKey& a, const SpriteKey& b) { return a.time < b.time; });
        clip.tracks.push_back(std::move(track));
      }
    }
  }

  if (j.contains("events")) {
    const auto& events = j["events"];
    if (!events.is_array()) {
      Console::LogError(where + ": \"events\" must be a list");
    } else {
      for (const auto& e : events) {
        if (e.is_array() && e.size() >= 2 && e[0].is_number() && e[1].is_string())
          clip.events.push_back({e[0].get<float>(), e[1].get<std::string>()});
        else
          Console::LogError(where + ": bad event " + e.dump());
      }
      // CollectEvents reports in list order, so this makes events fire by time, and those sharing
      // a time fire as authored.
      std::stable_sort(clip.events.begin(), clip.events.end(),
                       [](const AnimationEventKey& a, const AnimationEventKey& b) { return a.time < b.time; });
    }
  }

  // A clip without a length lasts until its last key or event.
  if (clip.length <= 0) {
    // Each list is sorted by now, so its last entry is its latest. With a last key at 0.8 and a
    // last event at 0.75 the length becomes 0.8; with neither keys nor events it stays 0.
    float end = 0;
    for (const auto& t : clip.tracks) {
      for (const auto& keys : t.channels)
        if (!keys.empty()) end = std::max(end, keys.back().time);
      if (!t.sprites.empty()) end = std::max(end, t.sprites.back().time);
    }
    if (!clip.events.empty()) end = std::max(end, clip.events.back().time);
    clip.length = end;
  }
  return clip;
}

float AnimationClip::Sample(const std::vector<FloatKey>& keys, float t, float fallback) {
  if (keys.empty()) return fallback;
  if (t <= keys.front().time) return keys.front().value;
  // With both ends answered, t lies strictly between the first and last times, so the search below
  // finds a key that has a predecessor and both references are valid.
  if (t >= keys.back().time) return keys.back().value;
  // The segment whose start is the last key at or before t.
  auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const FloatKey& k) { return v < k.time; });
  const FloatKey& b = *next;
  const FloatKey& a = *(next - 1);
  float span = b.time - a.time;
  if (span <= 0) return b.value;
  float eased = EaseValue(a.ease, (t - a.time) / span);
  // The ease belongs to the starting key. From value 0 at time 0 to -120 at 0.3 with a linear
  // ease, t = 0.15 is halfway and gives -60. Nothing is clamped, so an ease exceeding 1 overshoots
  // b.value.
  return a.value + (b.value - a.value) * eased;
}

// Sprites switch in steps without blending: with keys at 0 and 0.5, time 0.4 shows the first and
// 0.5 the second. The pointer refers into `keys` and is valid only while that list is unchanged.
const std::string* AnimationClip::SampleSprite(const std::vector<SpriteKey>& keys, float t) {
  if (keys.empty()) return nullptr;
  const std::string* shown = &keys.front().sprite;
  for (const auto& k : keys) {
    if (k.time > t) break;
    shown = &k.sprite;
  }
  return shown;
}

// Half-open windows let consecutive calls meet without repeats: an event at 0.3 is reported by (0,
// 0.3] and not by (0.3, 0.6]. includeFrom lets a first window catch events at its very start.
// Playback that wraps around must be split into separate windows by the caller.
void AnimationClip::CollectEvents(float from, float to, bool includeFrom, std::vector<std::string>& out) const {
  for (const auto& e : events) {
    bool after = includeFrom ? e.time >= from : e.time > from;
    if (after && e.time <= to) out.push_back(e.name);
  }
}
