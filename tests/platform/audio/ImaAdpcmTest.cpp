// The IMA ADPCM codec of the browser's sounds: what comes back is close to what went in, the files it writes
// decode the same through SDL's reader of the standard format, damaged data is refused rather than read past,
// and the browser's sound set read by the game's loader is the desktop's to the ear.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/assets/AssetDatabase.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ImaAdpcm.h"
#include "platform/base/GameContext.h"
#include "platform/scene/Engine.h"

namespace {
// Signal-to-error ratio of a decoded copy, in decibels.
double Snr(const std::vector<int16_t>& original, const std::vector<int16_t>& decoded) {
  double signal = 0, error = 0;
  for (size_t i = 0; i < original.size(); ++i) {
    signal += double(original[i]) * original[i];
    const double d = double(original[i]) - decoded[i];
    error += d * d;
  }
  return error == 0 ? 200.0 : 10.0 * std::log10(signal / error);
}

std::vector<int16_t> Tone(double hz, size_t n, double amplitude) {
  std::vector<int16_t> s(n);
  for (size_t i = 0; i < n; ++i)
    s[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * hz * i / 44100.0)));
  return s;
}

std::vector<int16_t> RoundTrip(const std::vector<int16_t>& pcm) {
  std::vector<int16_t> out;
  EXPECT_TRUE(ImaAdpcm::Decode(ImaAdpcm::Encode(pcm), ImaAdpcm::kBlockBytes, static_cast<int64_t>(pcm.size()), out));
  return out;
}

// 16-bit samples of a mono PCM WAV as the synthesiser writes them (44-byte header).
std::vector<int16_t> ReadPcmWav(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<int16_t> s(bytes.size() > 44 ? (bytes.size() - 44) / 2 : 0);
  for (size_t i = 0; i < s.size(); ++i)
    s[i] =
        static_cast<int16_t>(static_cast<uint8_t>(bytes[44 + 2 * i]) | (static_cast<uint8_t>(bytes[45 + 2 * i]) << 8));
  return s;
}
}  // namespace

TEST(ImaAdpcmTest, SignalsComeBackCloseAtEveryLengthAroundABlock) {
  const int block = ImaAdpcm::SamplesPerBlock(ImaAdpcm::kBlockBytes);
  ASSERT_EQ(block, 2041);
  std::vector<int16_t> noise(30000);
  uint32_t seed = 12345;
  for (auto& v : noise) v = static_cast<int16_t>((seed = seed * 1664525u + 1013904223u) >> 16) / 2;
  std::vector<int16_t> square(20000);
  for (size_t i = 0; i < square.size(); ++i) square[i] = (i / 50) % 2 ? 32767 : -32768;
  struct Case {
    const char* name;
    std::vector<int16_t> pcm;
    double minSnr;
  };
  const Case cases[] = {
      {"silence", std::vector<int16_t>(5000, 0), 200},
      {"a steady level", std::vector<int16_t>(5000, -1234), 40},
      {"a 440 Hz tone", Tone(440, 20000, 12000), 35},
      {"a quiet 440 Hz tone", Tone(440, 20000, 300), 25},
      {"an 8 kHz tone", Tone(8000, 20000, 12000), 15},
      // Hard edges are what the 4-bit code follows worst (the synthesiser keeps such sounds as PCM); here it
      // shows that full scale clamps rather than wrapping round.
      {"a full-scale square", square, 4},
      {"white noise", noise, 12},
  };
  for (const Case& c : cases) {
    const std::vector<int16_t> back = RoundTrip(c.pcm);
    ASSERT_EQ(back.size(), c.pcm.size()) << c.name;
    EXPECT_GE(Snr(c.pcm, back), c.minSnr) << c.name;
    for (size_t b = 0; b < c.pcm.size(); b += static_cast<size_t>(block))
      EXPECT_EQ(back[b], c.pcm[b]) << c.name << ": a block's first sample is stored exactly";
  }
  // Lengths on each side of a block's end: every sample comes back, none more.
  for (size_t n : {size_t{0}, size_t{1}, size_t{2}, size_t{3}, size_t(block - 1), size_t(block), size_t(block + 1),
                   size_t(2 * block + 2)}) {
    const std::vector<int16_t> pcm = Tone(300, n, 9000);
    const std::vector<uint8_t> coded = ImaAdpcm::Encode(pcm);
    EXPECT_EQ(coded.size(), (n + block - 1) / block * ImaAdpcm::kBlockBytes) << n;
    const std::vector<int16_t> back = RoundTrip(pcm);
    ASSERT_EQ(back.size(), n);
    if (n > 0) {
      EXPECT_EQ(back[0], pcm[0]);
    }
  }
}

TEST(ImaAdpcmTest, ItsFilesReadTheSameThroughSdlsDecoderOfTheStandardFormat) {
  std::vector<int16_t> pcm = Tone(523, 9000, 15000);
  const std::vector<int16_t> burst = Tone(2500, 3000, 30000);
  pcm.insert(pcm.begin() + 4000, burst.begin(), burst.end());
  const std::string file = ImaAdpcm::WavFile(pcm, 22050, ImaAdpcm::kBlockBytes);

  // SDL reads the last block whole unless told to believe the fact chunk, as the game's reader does.
  SDL_SetHint(SDL_HINT_WAVE_FACT_CHUNK, "truncate");
  SDL_AudioSpec spec{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  ASSERT_TRUE(
      SDL_LoadWAV_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1, &spec, &buffer, &length))
      << SDL_GetError();
  EXPECT_EQ(spec.freq, 22050);
  EXPECT_EQ(spec.channels, 1);
  ASSERT_EQ(spec.format, AUDIO_S16LSB);
  std::vector<int16_t> sdl(length / 2);
  std::memcpy(sdl.data(), buffer, sdl.size() * 2);
  SDL_FreeWAV(buffer);

  std::vector<int16_t> ours;
  const std::vector<uint8_t> coded = ImaAdpcm::Encode(pcm);
  ASSERT_TRUE(ImaAdpcm::Decode(coded, ImaAdpcm::kBlockBytes, static_cast<int64_t>(pcm.size()), ours));
  ASSERT_EQ(sdl.size(), pcm.size()) << "the fact chunk drops the last block's padding";
  EXPECT_EQ(sdl, ours);

  // A sound shorter than a block is coded in one block of its own length, which SDL reads the same.
  const std::vector<int16_t> blip = Tone(1000, 700, 8000);
  const std::string small = ImaAdpcm::WavFile(blip, 44100);
  EXPECT_LT(small.size(), 60 + 4 + blip.size() / 2 + 4);
  ASSERT_TRUE(
      SDL_LoadWAV_RW(SDL_RWFromConstMem(small.data(), static_cast<int>(small.size())), 1, &spec, &buffer, &length))
      << SDL_GetError();
  sdl.assign(reinterpret_cast<int16_t*>(buffer), reinterpret_cast<int16_t*>(buffer) + length / 2);
  SDL_FreeWAV(buffer);
  const int blockBytes = ImaAdpcm::BlockBytesFor(blip.size());
  ASSERT_TRUE(
      ImaAdpcm::Decode(ImaAdpcm::Encode(blip, blockBytes), blockBytes, static_cast<int64_t>(blip.size()), ours));
  EXPECT_EQ(sdl, ours);
  SDL_ResetHint(SDL_HINT_WAVE_FACT_CHUNK);
  EXPECT_EQ(sdl, ours);
}

TEST(ImaAdpcmTest, DamagedOrShortDataIsRefused) {
  const std::vector<int16_t> pcm = Tone(440, 5000, 10000);
  std::vector<uint8_t> coded = ImaAdpcm::Encode(pcm);
  std::vector<int16_t> out;

  EXPECT_FALSE(ImaAdpcm::Decode(coded, ImaAdpcm::kBlockBytes, 3 * 2041 + 1, out)) << "more samples than it holds";
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(ImaAdpcm::Decode(coded, 4, 1, out)) << "a block size with no room for a sample";
  EXPECT_FALSE(ImaAdpcm::Decode({}, ImaAdpcm::kBlockBytes, 1, out));

  // A last block cut short gives the samples it holds whole, and no more.
  std::vector<uint8_t> cut(coded.begin(), coded.begin() + 2 * ImaAdpcm::kBlockBytes + 4 + 10);
  ASSERT_TRUE(ImaAdpcm::Decode(cut, ImaAdpcm::kBlockBytes, 2 * 2041 + 21, out));
  EXPECT_FALSE(ImaAdpcm::Decode(cut, ImaAdpcm::kBlockBytes, 2 * 2041 + 22, out));

  // A step index the codec has not got: the block and everything after it are not read.
  coded[ImaAdpcm::kBlockBytes + 2] = 200;
  EXPECT_FALSE(ImaAdpcm::Decode(coded, ImaAdpcm::kBlockBytes, 2041 + 1, out));
  EXPECT_TRUE(ImaAdpcm::Decode(coded, ImaAdpcm::kBlockBytes, 2041, out)) << "the blocks before it still read";
}

// The browser's sound set as the game reads it: every sound of the desktop set is there, as long, and either
// the very same PCM file or a coded one (IMA ADPCM at a quarter of the size, mu-law at half) whose error sits
// 35 dB and more below the sound.
TEST(ImaAdpcmTest, TheBrowsersSoundsAreTheDesktopsInFewerBytes) {
  const std::filesystem::path built = SPIREBOUND_BUILT_ASSETS;
  const auto root = std::filesystem::temp_directory_path() / "spirebound-web-sounds-test";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);
  std::filesystem::create_directory_symlink(built / "web-sounds", root / "sounds");
  GameContext context;
  Engine engine;
  engine.assets().SetRoots({root.string()});
  AudioSystem::Global().ClearClipCache();
  int adpcm = 0, seen = 0;
  uintmax_t desktopBytes = 0, browserBytes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(built / "sounds")) {
    if (entry.path().extension() != ".wav") continue;
    ++seen;
    const std::string name = entry.path().stem().string();
    const std::filesystem::path web = built / "web-sounds" / entry.path().filename();
    ASSERT_TRUE(std::filesystem::exists(web)) << name;
    const uintmax_t pcmSize = std::filesystem::file_size(entry.path()), webSize = std::filesystem::file_size(web);
    desktopBytes += pcmSize;
    browserBytes += webSize;
    std::ifstream header(web, std::ios::binary);
    unsigned char fmt[22] = {};
    header.read(reinterpret_cast<char*>(fmt), sizeof fmt);
    const int tag = fmt[20] | (fmt[21] << 8);

    const std::vector<int16_t> pcm = ReadPcmWav(entry.path());
    // What a voice plays: the samples of a long clip are read when it is played.
    AudioClipRef clip = AudioClip::Playable(AudioClip::Load("sounds/" + name));
    ASSERT_TRUE(clip) << name;
    ASSERT_EQ(clip->samples().size(), pcm.size()) << name;
    if (tag == 1) {
      EXPECT_EQ(clip->samples(), pcm) << name;
      continue;
    }
    EXPECT_GE(Snr(pcm, clip->samples()), 35.0) << name;
    if (tag == ImaAdpcm::kWavFormatTag) {
      ++adpcm;
      EXPECT_LT(webSize * 3, pcmSize) << name;
    } else {
      EXPECT_EQ(tag, 7) << name << ": mu-law, if not ADPCM or PCM";
      EXPECT_LT(webSize * 10, pcmSize * 6) << name;
    }
  }
  EXPECT_GT(seen, 0) << "no sounds in " << built / "sounds";
  // The set as a whole: well under half its PCM size (a music loop left as PCM would undo that).
  EXPECT_LT(browserBytes * 5, desktopBytes * 2);
  EXPECT_GT(adpcm, 0);
  AudioSystem::Global().ClearClipCache();
  std::filesystem::remove_all(root);
}
