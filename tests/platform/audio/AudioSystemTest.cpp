// The output device: a machine without a usable driver keeps the game running on the silent device, and
// an opened SDL device pulls mixed sound on its own thread.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/audio/AudioSystem.h"
#include "platform/base/Console.h"

namespace {
// Sets SDL's audio driver for one test and puts the previous value back.
class DriverOverride {
 public:
  explicit DriverOverride(const char* driver) {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) previous = old, hadPrevious = true;
    setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~DriverOverride() {
    if (hadPrevious) {
      setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
  }

 private:
  std::string previous;
  bool hadPrevious = false;
};
}  // namespace

TEST(AudioSystemTest, HeadlessOrWithoutAUsableDriverTheGameRunsOnTheSilentDevice) {
  AudioSystem system;
  EXPECT_FALSE(system.OpenDevice(true));
  EXPECT_TRUE(system.IsNullDevice());

  DriverOverride driver("no-such-driver");
  Console::Capture log;
  EXPECT_FALSE(system.OpenDevice(false));
  EXPECT_TRUE(system.IsNullDevice());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "sound is muted"));
  EXPECT_FALSE(log.Contains(LogLevel::Error, ""));

  // The silent device still keeps time for the sources.
  auto voice = system.CreateVoice();
  voice->clip = AudioClip::FromSamples("x", 1000, 1, std::vector<float>(1000, 0.0f));
  voice->playing = true;
  system.AdvanceVoice(*voice, 0.25);
  EXPECT_DOUBLE_EQ(voice->position, 250.0);
  system.ReleaseVoice(voice);
}

TEST(AudioSystemTest, AnOpenedDevicePullsSoundOnItsOwnThread) {
  DriverOverride driver("dummy");
  AudioSystem system;
  ASSERT_TRUE(system.OpenDevice(false));
  EXPECT_FALSE(system.IsNullDevice());
  EXPECT_GT(system.OutputFrequency(), 0);

  auto voice = system.CreateVoice();
  {
    std::lock_guard<std::mutex> lock(system.Mutex());
    voice->clip = AudioClip::FromSamples("long", system.OutputFrequency(), 1,
                                         std::vector<float>(static_cast<size_t>(system.OutputFrequency()) * 60, 0.1f));
    voice->playing = true;
  }
  system.AdvanceVoice(*voice, 10.0);  // the device's thread owns the clock now
  bool moved = false;
  for (int i = 0; i < 500 && !moved; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::lock_guard<std::mutex> lock(system.Mutex());
    moved = voice->position > 0 && voice->position < system.OutputFrequency() * 10.0;
  }
  EXPECT_TRUE(moved) << "the device never mixed the playing voice";
  system.CloseDevice();
  EXPECT_TRUE(system.IsNullDevice());
  system.ReleaseVoice(voice);
}
