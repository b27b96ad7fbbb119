// Audio sources on the null device: play positions follow real frame time, one-shots stop at their end,
// loops wrap, pause and stop; clips load from WAV assets once.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/assets/AssetDatabase.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ImaAdpcm.h"
#include "platform/base/Console.h"
#include "platform/base/GameContext.h"
#include "platform/scene/Engine.h"
#include "platform/time/Time.h"

namespace {
// At this step 60 frames make one second, so a test's frame count divided by 60 is the time it
// expects.
constexpr float kDt = 1.0f / 60.0f;

// gtest builds a new fixture for each test, so the context, engine and source start fresh. The
// global audio system is shared between tests, which is why those that load files clear its clip
// cache before and after.
class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The expected positions hold only on the null device, where time moves with the engine's
    // frames and not on a device's thread. A failure here keeps the test body from running.
    ASSERT_TRUE(AudioSystem::Global().IsNullDevice());
    source = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
  }
  // A silent clip of the given length at 22050 Hz.
  static AudioClipRef Clip(float seconds) {
    // The sample count is seconds times rate: 0.5 s makes 11025 samples.
    return AudioClip::FromSamples("silence", 22050, 1, std::vector<float>(static_cast<size_t>(seconds * 22050), 0.0f));
  }
  GameContext context;
  Engine engine;
  AudioSource* source = nullptr;
};

// Writes a 16-bit PCM WAV with a 44-byte header. Samples alternate between -8000 and 8000 starting
// with the negative one, so in a stereo file the left channel is all -8000 and the right all 8000.
void WriteWav(const std::filesystem::path& path, int rate, int channels, int frames) {
  std::string d;
  // Appends the low bytes of v, lowest first, as RIFF wants: 44100 (0xAC44) in four bytes becomes
  // 44 AC 00 00.
  auto put = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) d.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  const uint32_t dataBytes = static_cast<uint32_t>(frames * channels * 2);
  d += "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for
  // the data chunk's head make 36, then come the samples.
  put(36 + dataBytes, 4);
  d += "WAVEfmt ";
  put(16, 4);
  put(1, 2);
  put(static_cast<uint32_t>(channels), 2);
  put(static_cast<uint32_t>(rate), 4);
  put(static_cast<uint32_t>(rate * channels * 2), 4);
  put(static_cast<uint32_t>(channels * 2), 2);
  put(16, 2);
  d += "data";
  put(dataBytes, 4);
  for (int i = 0; i < frames * channels; ++i)
    put(static_cast<uint32_t>(static_cast<uint16_t>(i % 2 ? 8000 : -8000)), 2);
  std::filesystem::create_directories(path.parent_path());
  // The temporary stream closes at the end of this statement, so the whole file is on disk when
  // the function returns.
  std::ofstream(path, std::ios::binary) << d;
}
}  // namespace

TEST_F(AudioSourceTest, PlayPositionFollowsRealFrameTimeEvenWhenTheGameIsPaused) {
  source->SetClip(Clip(2.0f));
  source->Play();
  engine.RunFrames(30, kDt);
  EXPECT_NEAR(source->PlayPosition(), 0.5f, 1e-3f);
  // A scale of 0 stops game time, yet the next 30 frames must still add their half second. The
  // scale is then set back to 1.
  Time::SetTimeScale(0.0f);
  engine.RunFrames(30, kDt);
  EXPECT_NEAR(source->PlayPosition(), 1.0f, 1e-3f) << "sounds run on real time";
  Time::SetTimeScale(1.0f);
  EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, AOneShotStopsAtItsLengthAndALoopWraps) {
  source->SetClip(Clip(0.5f));
  source->Play();
  // 45 frames are 0.75 s, well past the clip's 0.5 s.
  engine.RunFrames(45, kDt);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_FLOAT_EQ(source->PlayPosition(), 0.5f) << "a finished one-shot rests at its end";
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(source->PlayPosition(), 0.0f) << "playing a finished clip starts it over";

  source->SetLoop(true);
  // The same 0.75 s on a loop goes once round the 0.5 s clip and leaves 0.25 s.
  engine.RunFrames(45, kDt);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(source->PlayPosition(), 0.25f, 1e-3f);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionStopRewindsAndDeactivationStops) {
  source->SetClip(Clip(2.0f));
  source->Play();
  engine.RunFrames(12, kDt);
  source->Pause();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_TRUE(source->IsPaused());
  // These 30 frames pass while paused and must not count: the position stays at the 0.2 s reached
  // in 12 frames, and 6 more after UnPause make 0.3 s.
  engine.RunFrames(30, kDt);
  EXPECT_NEAR(source->PlayPosition(), 0.2f, 1e-3f);
  source->UnPause();
  engine.RunFrames(6, kDt);
  EXPECT_NEAR(source->PlayPosition(), 0.3f, 1e-3f);

  source->SetPlayPosition(5.0f);
  EXPECT_FLOAT_EQ(source->PlayPosition(), 2.0f) << "a position is clamped to the clip";
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->PlayPosition(), 0.0f);

  // Started again so that deactivating the object has a playing source to stop.
  source->Play();
  source->gameObject()->SetActive(false);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, WavAssetsDecodeOnceToTheOutputRateAndMissingOnesLogOnce) {
  const auto dir = std::filesystem::temp_directory_path() / "spirebound-audio-source-test";
  std::filesystem::remove_all(dir);
  // 11025 frames at 22050 Hz last 0.5 s, and the stereo file's 4410 at 44100 Hz last 0.1 s. Both
  // lengths must survive conversion to the output rate.
  WriteWav(dir / "sounds" / "source_test_tone.wav", 22050, 1, 11025);
  WriteWav(dir / "sounds" / "source_test_stereo.wav", 44100, 2, 4410);
  engine.assets().SetRoots({dir.string()});
  // Clips are kept by name, so one loaded earlier could otherwise answer in place of the files
  // just written.
  AudioSystem::Global().ClearClipCache();
  Console::Capture log;

  AudioClipRef tone = AudioClip::Load("sounds/source_test_tone");
  ASSERT_TRUE(tone);
  EXPECT_NEAR(tone->length(), 0.5f, 1e-3f);
  EXPECT_EQ(tone->frequency(), AudioSystem::Global().OutputFrequency());
  EXPECT_EQ(tone->channels(), 1);
  EXPECT_EQ(AudioClip::Load("sounds/source_test_tone"), tone) << "one name, one clip";

  AudioClipRef stereo = AudioClip::Load("sounds/source_test_stereo");
  ASSERT_TRUE(stereo);
  EXPECT_EQ(stereo->channels(), 2);
  EXPECT_NEAR(stereo->length(), 0.1f, 1e-3f);
  EXPECT_NE(stereo->Id(), tone->Id());

  EXPECT_FALSE(AudioClip::Load("sounds/absent"));
  EXPECT_FALSE(AudioClip::Load("sounds/absent"));
  // The second load fails just as the first did, but adds no second line to the log.
  EXPECT_EQ(log.Count("sounds/absent"), 1);
  EXPECT_FALSE(AudioClip::Load(""));

  source->SetClip(tone);
  source->Play();
  engine.RunFrames(15, kDt);
  EXPECT_NEAR(source->PlayPosition(), 0.25f, 1e-3f);
  AudioSystem::Global().ClearClipCache();
  std::filesystem::remove_all(dir);
}

// Music-length files are read when played: loading costs only their header, the samples are all there by
// the time a source holds the clip, and they go once no source holds it. Files that cannot be read that way
// still load at once.
TEST_F(AudioSourceTest, LongWavsAreReadWhenFirstPlayed) {
  const auto dir = std::filesystem::temp_directory_path() / "spirebound-audio-deferred-test";
  std::filesystem::remove_all(dir);
  const int rate = AudioSystem::Global().OutputFrequency();
  // Written at the output rate, so the samples need no conversion and reading them can wait.
  WriteWav(dir / "sounds" / "long_music.wav", rate, 2, 100000);        // 400 kB
  WriteWav(dir / "sounds" / "long_other_rate.wav", 22050, 1, 200000);  // as long, but needs resampling
  // A copy cut short: the header promises more samples than the file holds.
  {
    std::ifstream whole(dir / "sounds" / "long_music.wav", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(whole)), {});
    // Keeps the 44-byte header and 80000 stereo frames of 4 bytes each, while the header still
    // claims 100000 frames.
    std::ofstream(dir / "sounds" / "long_cut.wav", std::ios::binary) << bytes.substr(0, 44 + 4 * 80000);
  }
  engine.assets().SetRoots({dir.string()});
  AudioSystem::Global().ClearClipCache();

  AudioClipRef music = AudioClip::Load("sounds/long_music");
  ASSERT_TRUE(music);
  EXPECT_EQ(music->frames(), 100000);
  EXPECT_EQ(music->channels(), 2);
  EXPECT_NEAR(music->length(), 100000.0f / static_cast<float>(rate), 1e-4f);
  EXPECT_TRUE(music->samples().empty()) << "not read yet";
  source->SetClip(music);
  // A weak pointer watches the clip with the samples without keeping it alive, so the checks below
  // can tell whether anything else holds it.
  std::weak_ptr<const AudioClip> read;
  {
    // The inner scope drops this reference before the check that follows, leaving the source as
    // the holder being tested.
    AudioClipRef playing = AudioClip::Playable(music);
    read = playing;
    ASSERT_EQ(playing->samples().size(), 200000u);
    EXPECT_EQ(playing->samples()[0], -8000);
    EXPECT_EQ(playing->samples()[1], 8000);
    EXPECT_EQ(playing->samples()[199999], 8000);
    EXPECT_EQ(playing->Id(), music->Id());
  }
  EXPECT_FALSE(read.expired()) << "held by the source's voice, not read twice";
  source->Play();
  engine.RunFrames(6, kDt);
  EXPECT_NEAR(source->PlayPosition(), 0.1f, 1e-3f);
  EXPECT_TRUE(music->samples().empty()) << "the clip itself never holds them";

  AudioClipRef other = AudioClip::Load("sounds/long_other_rate");
  ASSERT_TRUE(other);
  EXPECT_FALSE(other->samples().empty()) << "converted when loaded";
  EXPECT_EQ(other->frequency(), rate);

  AudioClipRef cut = AudioClip::Load("sounds/long_cut");
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->frames(), 80000) << "the samples the file holds";
  source->SetClip(cut);
  // Taking a new clip must release the old samples, and `music` does not keep them alive since it
  // never held them.
  EXPECT_TRUE(read.expired()) << "the music no longer playing is let go";
  EXPECT_EQ(AudioClip::Playable(cut)->samples().size(), 160000u);

  source->SetClip(nullptr);
  AudioSystem::Global().ClearClipCache();
  std::filesystem::remove_all(dir);
}

// IMA ADPCM files (the browser's sounds) load like PCM ones: at another rate they are converted to the output
// rate, and a damaged one is refused (logged once) rather than played as noise.
TEST_F(AudioSourceTest, CodedWavsLoadAtTheOutputRateAndDamagedOnesAreRefused) {
  const auto dir = std::filesystem::temp_directory_path() / "spirebound-audio-coded-test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "sounds");
  std::vector<int16_t> pcm(11025);
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>(i % 100 < 50 ? 6000 : -6000);
  // The sound copy is written first, then the same bytes are damaged in one place, so that byte
  // alone accounts for the refusal. 11025 samples at 22050 Hz give the 0.5 s checked below.
  std::string file = ImaAdpcm::WavFile(pcm, 22050);
  std::ofstream(dir / "sounds" / "coded_half_rate.wav", std::ios::binary) << file;
  file[60 + 2] = static_cast<char>(200);  // the first block's step index, past the codec's table
  std::ofstream(dir / "sounds" / "coded_damaged.wav", std::ios::binary) << file;
  engine.assets().SetRoots({dir.string()});
  AudioSystem::Global().ClearClipCache();
  Console::Capture log;

  AudioClipRef clip = AudioClip::Load("sounds/coded_half_rate");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->frequency(), AudioSystem::Global().OutputFrequency());
  EXPECT_NEAR(clip->length(), 0.5f, 1e-3f);
  EXPECT_FALSE(clip->samples().empty());

  EXPECT_FALSE(AudioClip::Load("sounds/coded_damaged"));
  EXPECT_FALSE(AudioClip::Load("sounds/coded_damaged"));
  EXPECT_EQ(log.Count("coded_damaged"), 1);
  AudioSystem::Global().ClearClipCache();
  std::filesystem::remove_all(dir);
}
