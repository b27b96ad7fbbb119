// The mixer: decibels to gain, routing through parent groups, group lookup, authored mixers, and the level a
// routed voice is actually mixed at.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Console.h"
#include "platform/scene/Engine.h"

// Decibels turn into gain as 10^(dB/20), so -20 gives 0.1 and +6.0206 gives 2. The floor is a jump
// rather than part of that curve: -79.9 still gives about 1.0116e-4, while -80, which the formula
// alone would put at 1e-4, must give 0. NaN counts as silence too, so it cannot spread into the
// mix.
TEST(AudioMixerTest, DecibelsBecomeLinearGainAndEightyDecibelsDownIsSilence) {
  struct Case {
    float decibels;
    float gain;
  };
  const Case cases[] = {{0.0f, 1.0f},         {-6.0206f, 0.5f}, {-20.0f, 0.1f},  {6.0206f, 2.0f},
                        {-79.9f, 1.0116e-4f}, {-80.0f, 0.0f},   {-120.0f, 0.0f}, {NAN, 0.0f}};
  // The tolerance is a thousandth of the expected gain plus 1e-9. For the silent rows only the
  // 1e-9 is left, so a small gain such as 1e-4 cannot pass as zero.
  for (const Case& c : cases) EXPECT_NEAR(DecibelsToGain(c.decibels), c.gain, c.gain * 1e-3f + 1e-9f) << c.decibels;
}

TEST(AudioMixerTest, ARoutedGroupIsHeardAtTheProductOfItsChain) {
  AudioMixer mixer;
  AudioMixerGroupRef master = mixer.AddGroup("Master");
  AudioMixerGroupRef music = mixer.AddGroup("Music", master);
  AudioMixerGroupRef sfx = mixer.AddGroup("SFX", master);
  ASSERT_TRUE(mixer.ExposeParameter("MasterVolume", master));
  ASSERT_TRUE(mixer.ExposeParameter("MusicVolumn", music));
  // A refused group comes back as a null reference, and the Music group added first stays the one
  // in use.
  EXPECT_FALSE(mixer.AddGroup("Music")) << "group names are unique";
  EXPECT_FALSE(mixer.ExposeParameter("MusicVolumn", sfx)) << "parameter names are unique";

  EXPECT_TRUE(mixer.SetFloat("MasterVolume", -6.0206f));
  EXPECT_TRUE(mixer.SetFloat("MusicVolumn", -20.0f));
  // Master at -6.0206 dB is 0.5 and Music at -20 dB is 0.1, so Music is heard at 0.5 * 0.1 = 0.05.
  // SFX has no level of its own set and gets just its parent's 0.5.
  EXPECT_NEAR(music->EffectiveGain(), 0.05f, 1e-4f);
  EXPECT_NEAR(sfx->EffectiveGain(), 0.5f, 1e-4f);
  EXPECT_EQ(music->path(), "Master/Music");

  float db = 99;
  EXPECT_TRUE(mixer.GetFloat("MusicVolumn", db));
  EXPECT_FLOAT_EQ(db, -20.0f);
  EXPECT_FALSE(mixer.SetFloat("Nope", 0.0f));
  EXPECT_FALSE(mixer.GetFloat("Nope", db));
  EXPECT_FLOAT_EQ(db, -20.0f) << "an unknown parameter leaves the value alone";
}

TEST(AudioMixerTest, GroupsAreFoundByPathOrByTheirLastNames) {
  std::shared_ptr<AudioMixer> mixer = AudioMixer::CreateDefault();
  // This adds a third level, so the cases can tell a match on the end of a path from a match on
  // its whole.
  mixer->AddGroup("Voices", mixer->FindGroup("SFX"));
  struct Case {
    const char* query;
    std::vector<std::string> paths;
  };
  const Case cases[] = {{"Master", {"Master"}},
                        {"Music", {"Master/Music"}},
                        {"SFX", {"Master/SFX"}},
                        {"SFX/Voices", {"Master/SFX/Voices"}},
                        {"Master/SFX", {"Master/SFX"}},
                        {"usic", {}},
                        {"", {}}};
  // A query has to equal whole names at the end of a path. "SFX" finds Master/SFX but not its
  // child Master/SFX/Voices, and "usic" finds nothing although Master/Music ends in those letters.
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (const auto& g : mixer->FindMatchingGroups(c.query)) got.push_back(g->path());
    EXPECT_EQ(got, c.paths) << c.query;
  }
}

TEST(AudioMixerTest, AuthoredMixersLoadAndBrokenOnesFallBackToTheStandardOne) {
  Engine engine;
  Console::Capture log;
  std::shared_ptr<AudioMixer> authored = AudioMixer::Load("audio/MainMixer");
  ASSERT_TRUE(authored);
  EXPECT_TRUE(authored->FindGroup("Master") && authored->FindGroup("Music") && authored->FindGroup("SFX"));
  EXPECT_EQ(authored->FindGroup("SFX")->parent(), authored->FindGroup("Master").get());
  float db = 1;
  EXPECT_TRUE(authored->GetFloat("SfxVolumn", db));
  EXPECT_TRUE(authored->GetFloat("MusicVolumn", db));
  // Load hands back a mixer even when the asset is absent, so a non-null result proves little. The
  // clean log is what shows that the authored mixer was read and not replaced.
  EXPECT_FALSE(log.Contains(LogLevel::Error, "Mixer"));

  std::shared_ptr<AudioMixer> missing = AudioMixer::Load("audio/NoSuchMixer");
  ASSERT_TRUE(missing);
  EXPECT_TRUE(missing->GetFloat("SfxVolumn", db));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "audio/NoSuchMixer"));

  // The only group names a parent that the list does not declare. FromJson answers with null here;
  // putting the standard mixer in its place is left to Load.
  const nlohmann::json unknownParent = {{"groups", {{{"name", "Music"}, {"parent", "Master"}}}}};
  EXPECT_FALSE(AudioMixer::FromJson("bad", unknownParent));
  const nlohmann::json badParameter = {{"groups", {{{"name", "Master"}}}},
                                       {"parameters", {{{"name", "X"}, {"group", "Nowhere"}}}}};
  EXPECT_FALSE(AudioMixer::FromJson("bad", badParameter));
}

TEST(AudioMixerTest, AVoiceIsMixedAtItsGroupsLevelAndKeepsTimeWhenSilent) {
  AudioSystem system;  // a private back end: nothing else mixes into it
  std::shared_ptr<AudioMixer> mixer = AudioMixer::CreateDefault();
  auto voice = system.CreateVoice();
  // The clip has the mixer's own rate, so each output frame uses up one clip frame and positions
  // can be counted exactly.
  voice->clip = AudioClip::FromSamples("dc", AudioSystem::kDefaultFrequency, 1, std::vector<float>(1000, 0.5f));
  voice->group = mixer->FindGroup("SFX");
  voice->playing = true;

  // Room for 100 interleaved stereo frames. The 9s would show up in the checks if Mix added to the
  // buffer or left part of it unwritten.
  std::vector<float> out(2 * 100, 9.0f);
  mixer->SetFloat("SfxVolumn", -6.0206f);
  system.Mix(out.data(), 100);
  // The clip's 0.5 times the group's 0.5 gives 0.25.
  EXPECT_NEAR(out[0], 0.25f, 1e-4f);
  EXPECT_NEAR(out[1], 0.25f, 1e-4f) << "a mono clip plays on both channels";
  EXPECT_NEAR(out[199], 0.25f, 1e-4f);

  mixer->SetFloat("SfxVolumn", -80.0f);
  system.Mix(out.data(), 100);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_EQ(out[199], 0.0f);
  EXPECT_DOUBLE_EQ(voice->position, 200.0) << "a muted voice still moves on";

  mixer->SetFloat("SfxVolumn", 0.0f);
  std::vector<float> tail(2 * 1000, 9.0f);
  system.Mix(tail.data(), 1000);
  // The voice starts this call at frame 200 with 800 left, so frame 799 is the last to sound. Its
  // left sample is at index 1598, and index 1600 is the first that must be silent.
  EXPECT_NEAR(tail[2 * 799], 0.5f, 1e-4f);
  EXPECT_EQ(tail[2 * 800], 0.0f) << "the one-shot ended after its 1000 frames";
  EXPECT_FALSE(voice->playing);
  EXPECT_DOUBLE_EQ(voice->position, 1000.0);
  system.ReleaseVoice(voice);
}

TEST(AudioMixerTest, LoudSumsAreSoftenedAboveTheKneeInsteadOfClipped) {
  struct Case {
    float each;  // level of each of two voices
    float low, high;
  };
  // Two equal voices add up to twice the level: 0.6 and 0.8 pass unchanged, 1.0 is bent down to
  // about 0.95, and 3.0 ends just under full scale.
  const Case cases[] = {{0.3f, 0.6f, 0.6f}, {0.4f, 0.8f, 0.8f}, {0.5f, 0.95f, 0.955f}, {1.5f, 0.99f, 1.0f}};
  for (const Case& c : cases) {
    AudioSystem system;
    auto a = system.CreateVoice(), b = system.CreateVoice();
    // The braces copy the two handles, not the voices, so the settings reach the voices being
    // mixed.
    for (auto& v : {a, b}) {
      // 64 frames outlast the 16 that are mixed, so neither voice ends within the buffer.
      v->clip = AudioClip::FromSamples("dc", AudioSystem::kDefaultFrequency, 1, std::vector<float>(64, 1.0f));
      v->volume = c.each;  // volumes above 1 are refused by sources, but the mixer must still cope with sums
      v->playing = true;
    }
    std::vector<float> out(2 * 16);
    system.Mix(out.data(), 16);
    // Clips hold 16-bit samples: full scale is 32767/32768, within a step of 1.
    EXPECT_GE(out[0], c.low - 1e-4f) << c.each;
    EXPECT_LE(out[0], c.high + 1e-4f) << c.each;
    EXPECT_EQ(out[0], out[1]);
    system.ReleaseVoice(a);
    system.ReleaseVoice(b);
  }
}
