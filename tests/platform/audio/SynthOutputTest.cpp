// The synthesised sound set in the build tree: every name the game's content uses exists as a playable
// PCM WAV, and the music tracks are loops of a sensible length.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/Engine.h"

namespace {
// What ReadHeader found. `ok` turns true only after the last check; until then `problem` names the
// check that failed, and the numbers may be only partly filled in.
struct WavInfo {
  bool ok = false;
  std::string problem;
  int rate = 0, channels = 0, bits = 0;
  double seconds = 0;
};

uint32_t Le(const std::string& d, size_t at, int bytes) {
  uint32_t v = 0;
  // Bytes come lowest first. The cast through unsigned char matters where char is signed: a byte
  // such as 0xAC would otherwise widen to a negative number and set all the higher bits.
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(d[at + i])) << (8 * i);
  return v;
}

// Every "sounds/..." text anywhere in a JSON tree.
void CollectSoundNames(const nlohmann::json& j, std::set<std::string>& out) {
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // Text with "sounds/" further in is not taken, and the set drops repeats.
    if (s.rfind("sounds/", 0) == 0) out.insert(s);
  } else if (j.is_structured()) {
    // Iterating an object yields its values, so keys are not collected.
    for (const auto& e : j) CollectSoundNames(e, out);
  }
}

WavInfo ReadHeader(const std::filesystem::path& path) {
  WavInfo info;
  std::ifstream f(path, std::ios::binary);
  std::string d((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // The size check comes first because the checks below read fixed offsets inside the first 44
  // bytes. Each failing return sets `problem` through the comma operator and hands back `info`
  // with `ok` still false.
  if (d.size() < 44) return info.problem = "shorter than a header", info;
  if (d.compare(0, 4, "RIFF") || d.compare(8, 4, "WAVE")) return info.problem = "not RIFF/WAVE", info;
  // The RIFF size counts everything after the first 8 bytes of the file.
  if (Le(d, 4, 4) != d.size() - 8) return info.problem = "RIFF size disagrees with the file", info;
  if (d.compare(12, 4, "fmt ") || Le(d, 20, 2) != 1) return info.problem = "not PCM", info;
  info.channels = static_cast<int>(Le(d, 22, 2));
  info.rate = static_cast<int>(Le(d, 24, 4));
  info.bits = static_cast<int>(Le(d, 34, 2));
  const uint32_t frameBytes = Le(d, 32, 2);
  // The header repeats itself and the copies must agree: 16-bit stereo has 2 * 16 / 8 = 4 bytes a
  // frame, which at 44100 Hz makes 176400 bytes a second.
  if (Le(d, 28, 4) != static_cast<uint32_t>(info.rate) * frameBytes) return info.problem = "byte rate", info;
  if (frameBytes != static_cast<uint32_t>(info.channels * info.bits / 8)) return info.problem = "frame size", info;
  // The fmt body starts at byte 20, so with the usual 16 bytes it ends at 36, where the data chunk
  // has to follow directly.
  const size_t fmtEnd = 20 + Le(d, 16, 4);
  if (d.compare(fmtEnd, 4, "data")) return info.problem = "no data chunk after fmt", info;
  const uint32_t dataBytes = Le(d, fmtEnd + 4, 4);
  // The samples must run exactly to the end of the file, so a cut file or a trailing chunk is
  // refused.
  if (fmtEnd + 8 + dataBytes != d.size()) return info.problem = "data size disagrees with the file", info;
  info.seconds = static_cast<double>(dataBytes) / frameBytes / info.rate;
  info.ok = true;
  return info;
}
}  // namespace

TEST(SynthOutputTest, EverySoundTheContentNamesIsAPlayableWav) {
  const std::filesystem::path dir = std::filesystem::path(SPIREBOUND_BUILT_ASSETS) / "sounds";
  const char* effects[] = {"hit_1",      "hit_2",           "hit_3",         "sword_swing", "sword_hit",
                           "hammer_hit", "pickup",          "power_up",      "power_down",  "coin",
                           "chest_open", "key_unlock",      "trap_electric", "land",        "drop_back",
                           "tower_up",   "enemy_die",       "enemy_laugh",   "hero_die_1",  "hero_die_2",
                           "hero_die_3", "win_1",           "win_2",         "win_fanfare", "lose",
                           "boss_smash", "princess_rescue", "button_click",  "spin_tick",   "reward"};
  const char* weapons[] = {"sword_hit_1", "sword_hit_2", "axe_hit_1",   "axe_hit_2",    "hammer_hit_1", "hammer_hit_2",
                           "mace_hit_1",  "mace_hit_2",  "spear_hit_1", "staff_fire_1", "staff_fire_2"};
  const char* music[] = {"music_battle", "music_battle_2", "music_home", "music_castle"};
  auto check = [&](const char* name, double minSeconds, double maxSeconds) {
    WavInfo w = ReadHeader(dir / (std::string(name) + ".wav"));
    // A fatal assertion leaves only this lambda, so one bad file does not keep the remaining names
    // from being checked.
    ASSERT_TRUE(w.ok) << name << ": " << w.problem;
    EXPECT_TRUE(w.rate == 22050 || w.rate == 44100) << name;
    EXPECT_EQ(w.bits, 16) << name;
    EXPECT_TRUE(w.channels == 1 || w.channels == 2) << name;
    EXPECT_GE(w.seconds, minSeconds) << name;
    EXPECT_LE(w.seconds, maxSeconds) << name;
  };
  for (const char* e : effects) check(e, 0.02, 4.0);
  for (const char* e : weapons) check(e, 0.02, 4.0);
  for (const char* m : music) check(m, 8.0, 16.0);

  // And the engine decodes them: the music's loop length survives conversion to the output rate.
  Engine engine;
  AudioClipRef loop = AudioClip::Load("sounds/music_home");
  ASSERT_TRUE(loop);
  // The header gives the length before conversion and the clip the length after it; they may
  // differ by a millisecond at most.
  EXPECT_NEAR(loop->length(), ReadHeader(dir / "music_home.wav").seconds, 1e-3);
}

TEST(SynthOutputTest, EverySoundNamedByTheAuthoredAssetsWasSynthesised) {
  const std::filesystem::path source = SPIREBOUND_SOURCE_ASSETS;
  const std::filesystem::path built = SPIREBOUND_BUILT_ASSETS;
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(source)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream f(entry.path());
    // With exceptions turned off, text that does not parse gives a discarded value, which is
    // neither string nor container and so adds no names.
    nlohmann::json j = nlohmann::json::parse(f, nullptr, false);
    CollectSoundNames(j, names);
  }
  // Without this, finding no names at all would let the loop below pass without checking anything.
  EXPECT_FALSE(names.empty());
  // The names already begin with "sounds/", so they are joined to the asset root and not to its
  // sounds folder.
  for (const std::string& n : names) EXPECT_TRUE(ReadHeader(built / (n + ".wav")).ok) << n << " is named but not built";
}
