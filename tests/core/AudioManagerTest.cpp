// The audio manager: stored switches and volumes drive the mixer levels, music changes without restarting
// the same track, effects reuse their players, bad indices are reported, and the authored manager loads
// every sound it names.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "core/AudioManager.h"
#include "core/AudioRegistration.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Console.h"
#include "platform/base/GameContext.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Template.h"

namespace {
// Plays silent generated clips through an audio manager built from a JSON template, stepping the
// engine at a fixed 60 frames a second so that play positions can be predicted. Preferences live
// in memory, and a test writes them before calling Make, because the manager picks them up as it
// starts. Results are read from the mixer's decibel levels, from the gain of its groups, and from
// the player objects that gather as children of the manager. The last test loads the real prefab
// instead.
constexpr float kDt = 1.0f / 60.0f;

// The sample count sets the length: 0.1 s at 22050 Hz mono is 2205 zero samples.
AudioClipRef Clip(const char* name, float seconds) {
  return AudioClip::FromSamples(name, 22050, 1, std::vector<float>(static_cast<size_t>(seconds * 22050), 0.0f));
}

// The small offset keeps the logarithm finite at zero volume: 0 gives 20 * log10(0.000001) = -120
// dB, while 0.5 gives about -6 dB.
float Decibels(float volume) { return 20.0f * std::log10(volume + 0.000001f); }

class AudioManagerTest : public ::testing::Test {
 protected:
  // Registration has to come before Make, whose template refers to the component by its type name.
  void SetUp() override {
    RegisterAudioComponents();
    PlayerPrefs::SetStore(&store);
  }

  // A manager authored with these fields; the scene starts (one frame) before it is handed out.
  AudioManager* Make(nlohmann::json fields = nlohmann::json::object()) {
    // The fields are taken by value, so adding the type here leaves the caller's object alone.
    fields["type"] = "AudioManager";
    auto tpl = Template::FromJson("test/AudioManager", {{"name", "AudioManager"}, {"components", {fields}}});
    manager = tpl->Instantiate()->GetComponent<AudioManager>();
    engine.Tick(kDt);
    return manager;
  }
  // The start value of 999 lies far from every expected level, so a parameter that can't be read
  // also shows up in the caller's comparison.
  float Level(const char* parameter) const {
    float db = 999;
    EXPECT_TRUE(manager->mainMixer()->GetFloat(parameter, db)) << parameter;
    return db;
  }
  // Linear gain, not decibels: a volume of 0.5 reads as 0.5 here. The group must exist, as the
  // result of the lookup is used unchecked.
  float Gain(const char* group) const { return manager->mainMixer()->FindGroup(group)->EffectiveGain(); }
  // Counts idle players as well as sounding ones, because a returned player stays a child of the
  // manager.
  int Players() const { return manager->gameObject()->childCount(); }
  AudioItem* Player(int i) const { return manager->gameObject()->GetChild(i)->GetComponent<AudioItem>(); }

  // Declared first so that it is destroyed last: PlayerPrefs holds its address while the engine
  // and context are torn down.
  MemoryPrefStore store;
  GameContext context;
  Engine engine;
  AudioManager* manager = nullptr;
};
}  // namespace

TEST_F(AudioManagerTest, StoredSwitchesDriveTheLevelsAndTogglingStoresThem) {
  store.SetInt("IS_SFX_ON_KEY", 0);
  store.SetInt("IS_MUSIC_ON_KEY", 0);
  store.SetFloat("SFX_VOLUME_KEY", 0.5f);
  store.SetFloat("BG_MUSIC_VOLUME_KEY", 0.25f);
  Make();
  // A group that starts switched off sits at -120 dB, the same as Decibels(0), whereas switching
  // it off at run time gives -80 dB. Both come out as a gain of exactly 0.
  EXPECT_NEAR(Level("SfxVolumn"), -120.0f, 1e-3f);
  EXPECT_NEAR(Level("MusicVolumn"), -120.0f, 1e-3f);
  EXPECT_EQ(Gain("SFX"), 0.0f);
  EXPECT_FALSE(manager->IsSFXOn());

  // The toggle returns the new state, and switching on brings back the stored volume of 0.5.
  EXPECT_TRUE(manager->TurnOnOffSFX());
  EXPECT_NEAR(Level("SfxVolumn"), Decibels(0.5f), 1e-4f);
  EXPECT_EQ(store.GetInt("IS_SFX_ON_KEY", -1), 1);
  EXPECT_NEAR(Gain("SFX"), 0.5f, 1e-4f);
  EXPECT_NEAR(Level("MusicVolumn"), -120.0f, 1e-3f) << "the other group is untouched";

  EXPECT_FALSE(manager->TurnOnOffSFX());
  EXPECT_FLOAT_EQ(Level("SfxVolumn"), -80.0f);
  EXPECT_EQ(store.GetInt("IS_SFX_ON_KEY", -1), 0);
  EXPECT_EQ(Gain("SFX"), 0.0f);

  EXPECT_TRUE(manager->TurnOnOffMusic());
  EXPECT_NEAR(Level("MusicVolumn"), Decibels(0.25f), 1e-4f);
  EXPECT_EQ(store.GetInt("IS_MUSIC_ON_KEY", -1), 1);
  EXPECT_FALSE(manager->TurnOnOffMusic());
  EXPECT_FLOAT_EQ(Level("MusicVolumn"), -80.0f);
  EXPECT_EQ(store.GetInt("IS_MUSIC_ON_KEY", -1), 0);

  manager->SetSFXVolume(0.9f);
  EXPECT_FLOAT_EQ(Level("SfxVolumn"), -80.0f) << "a new volume does not unmute a switched-off group";
  EXPECT_TRUE(manager->TurnOnOffSFX());
  EXPECT_NEAR(Level("SfxVolumn"), Decibels(0.9f), 1e-4f);
}

TEST_F(AudioManagerTest, ANewPlayerHearsBothGroupsAtTheDefaultVolumes) {
  // The store is empty, so both switches fall back to on and the volumes come from the authored
  // fields.
  Make({{"defaultSfxVolume", 0.7}, {"defaultBGMusicVolume", 0.4}});
  EXPECT_TRUE(manager->IsSFXOn());
  EXPECT_TRUE(manager->IsMusicOn());
  EXPECT_NEAR(Level("SfxVolumn"), Decibels(0.7f), 1e-4f);
  EXPECT_NEAR(Level("MusicVolumn"), Decibels(0.4f), 1e-4f);
  EXPECT_NEAR(Gain("Music"), 0.4f, 1e-4f);

  // Effects and music are routed to their own groups.
  AudioClipRef clip = Clip("fx", 0.2f);
  manager->PlaySFX(clip);
  manager->ChangeBGMusic(Clip("song", 1.0f));
  ASSERT_EQ(Players(), 2);
  // The effect was played first, so its player is child 0 and the music player is child 1.
  EXPECT_EQ(Player(0)->Source()->outputAudioMixerGroup()->name(), "SFX");
  EXPECT_EQ(manager->bgAudioItem()->Source()->outputAudioMixerGroup()->name(), "Music");
}

TEST_F(AudioManagerTest, TheTrackPlayingKeepsPlayingAndAnotherRestartsOnTheSamePlayer) {
  AudioClipRef a = Clip("a", 2.0f), b = Clip("b", 1.0f);
  Make();
  manager->SetClipLists({}, {a, b});
  manager->ChangeBGMusic(a);
  AudioItem* player = manager->bgAudioItem();
  ASSERT_TRUE(player);
  // 30 frames of 1/60 s put the track at 0.5 s, a position that a restart would visibly reset.
  engine.RunFrames(30, kDt);
  EXPECT_NEAR(player->Source()->PlayPosition(), 0.5f, 1e-3f);

  manager->ChangeBGMusic(a);
  manager->ChangeBGMusic(0);  // the same track chosen by index
  EXPECT_NEAR(player->Source()->PlayPosition(), 0.5f, 1e-3f);
  EXPECT_TRUE(player->IsPlaying());

  manager->ChangeBGMusic(b);
  EXPECT_EQ(manager->bgAudioItem(), player);
  EXPECT_EQ(player->Source()->clip(), b);
  EXPECT_EQ(player->Source()->PlayPosition(), 0.0f);
  // 90 frames are 1.5 s, and the track lasts 1 s, so a looping player has wrapped round to 0.5 s.
  engine.RunFrames(90, kDt);
  EXPECT_TRUE(player->IsPlaying()) << "music loops";
  EXPECT_NEAR(player->Source()->PlayPosition(), 0.5f, 1e-3f);

  manager->ChangeBGMusic(1);
  EXPECT_NEAR(player->Source()->PlayPosition(), 0.5f, 1e-3f);
  manager->ChangeBGMusic(0);
  EXPECT_EQ(player->Source()->clip(), a);
  EXPECT_EQ(player->Source()->PlayPosition(), 0.0f);
  EXPECT_EQ(Players(), 1);

  manager->PauseBGMusic();
  // The track had just restarted at 0, so a position of 0 after ten more frames shows that time
  // stood still for it.
  engine.RunFrames(10, kDt);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(player->Source()->PlayPosition(), 0.0f);
  manager->UnPauseBGMusic();
  EXPECT_TRUE(player->IsPlaying());
}

TEST_F(AudioManagerTest, EffectsInSequenceReuseOnePlayerAndOverlappingOnesGetTheirOwn) {
  Make();
  // The clip lasts about 6 frames: the check after 3 frames falls in the middle of the sound, and
  // the 30-frame limit leaves ample room for the return.
  AudioClipRef clip = Clip("tick", 0.1f);
  for (int i = 0; i < 10; ++i) {
    manager->PlaySFX(clip);
    ASSERT_EQ(Players(), 1) << "effect " << i;
    EXPECT_TRUE(Player(0)->IsPlaying());
    engine.RunFrames(3, kDt);
    EXPECT_EQ(manager->IdleAudioItemCount(), 0u) << "the player returns only after its sound";
    EXPECT_TRUE(engine.RunUntil([&] { return manager->IdleAudioItemCount() == 1; }, 30, kDt));
    EXPECT_FALSE(Player(0)->gameObject()->activeSelf());
  }

  // One player is idle at this point. The first call takes it, and the second finds none and has
  // to add another.
  manager->PlaySFX(clip);
  manager->PlaySFX(clip);
  EXPECT_EQ(Players(), 2);
  EXPECT_TRUE(engine.RunUntil([&] { return manager->IdleAudioItemCount() == 2; }, 30, kDt));
  // A player handed back twice is queued once: otherwise two sounds would later share it.
  manager->PlaySFX(clip);
  // Which of the two players was reused depends on the order they came back in, so the active one
  // is looked up.
  AudioItem* early = Player(0)->gameObject()->activeSelf() ? Player(0) : Player(1);
  early->Recyle();
  early->Recyle();
  // One player was idle already and the early one makes two; queuing it twice would give three.
  EXPECT_EQ(manager->IdleAudioItemCount(), 2u);
  manager->PlaySFX(clip);
  manager->PlaySFX(clip);
  EXPECT_EQ(Players(), 2);
  EXPECT_TRUE(Player(0)->IsPlaying() && Player(1)->IsPlaying());
  EXPECT_EQ(manager->IdleAudioItemCount(), 0u);
}

TEST_F(AudioManagerTest, IndicesOutsideTheListsAreReportedAndPlayNothing) {
  Make();
  manager->SetClipLists({Clip("0", 0.1f), Clip("1", 0.1f), Clip("2", 0.1f), Clip("3", 0.1f), Clip("4", 0.1f)},
                        {Clip("m0", 1.0f), Clip("m1", 1.0f)});
  Console::Capture log;
  // Five effects have indices 0 to 4 and two tracks have 0 and 1, so 5 and 2 are the first values
  // past each end.
  manager->PlaySFX(5);
  EXPECT_TRUE(log.Contains("Index out of clips count"));
  manager->ChangeBGMusic(2);
  EXPECT_TRUE(log.Contains("Index out of music clip count"));
  manager->PlaySFX(AudioClipRef{});
  manager->ChangeBGMusic(AudioClipRef{});
  manager->PlayButtonClickSFX();  // none authored
  EXPECT_EQ(Players(), 0);
  EXPECT_EQ(manager->bgAudioItem(), nullptr);
  EXPECT_EQ(log.Lines().size(), 2u) << "a missing clip plays nothing and says nothing";

  // The last valid index still plays, which pins the upper bound from the inside.
  manager->PlaySFX(4);
  EXPECT_EQ(Players(), 1);
}

TEST_F(AudioManagerTest, TheAuthoredManagerLoadsEverySoundItNamesAndItsPlayerTemplate) {
  // Capturing starts before the prefab is loaded, so errors logged while its sounds load are
  // caught too.
  Console::Capture log;
  auto tpl = Template::Load("prefabs/AudioManager");
  ASSERT_TRUE(tpl);
  manager = tpl->Instantiate()->GetComponent<AudioManager>();
  ASSERT_TRUE(manager);
  engine.Tick(kDt);
  EXPECT_FALSE(manager->SFXClips().empty());
  // A sound that failed to load leaves an empty reference in the list, so the list's size alone
  // would not reveal it.
  for (size_t i = 0; i < manager->SFXClips().size(); ++i) EXPECT_TRUE(manager->SFXClips()[i]) << "effect " << i;
  EXPECT_FALSE(manager->BGMusicClips().empty());
  for (size_t i = 0; i < manager->BGMusicClips().size(); ++i) EXPECT_TRUE(manager->BGMusicClips()[i]) << "track " << i;
  ASSERT_TRUE(manager->buttonClickAudio());

  manager->PlayButtonClickSFX();
  ASSERT_EQ(Players(), 1);
  EXPECT_EQ(Player(0)->gameObject()->name(), "AudioItem");
  EXPECT_TRUE(Player(0)->IsPlaying());
  EXPECT_FALSE(log.Contains(LogLevel::Error, "")) << (log.Lines().empty() ? "" : log.Lines()[0].text);
}
