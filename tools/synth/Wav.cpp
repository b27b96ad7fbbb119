#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "platform/audio/ImaAdpcm.h"

namespace {
void Put16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
int16_t ToPcm16(float s) { return static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)); }

// G.711 mu-law: 8-bit codes on a logarithmic scale, so the error follows the sound's level at every instant
// (hard edges included, where ADPCM lags).
int16_t MuLawDecode(uint8_t code) {
  const int u = ~code & 0xff;
  const int magnitude = ((((u & 0x0f) << 3) + 0x84) << ((u >> 4) & 7)) - 0x84;
  return static_cast<int16_t>(u & 0x80 ? -magnitude : magnitude);
}

// The code whose decoded value lies nearest each sample.
std::vector<uint8_t> MuLawEncode(const std::vector<int16_t>& pcm) {
  std::vector<std::pair<int, uint8_t>> scale;
  for (int c = 0; c < 256; ++c) scale.emplace_back(MuLawDecode(static_cast<uint8_t>(c)), static_cast<uint8_t>(c));
  std::sort(scale.begin(), scale.end());
  std::vector<uint8_t> out(pcm.size());
  for (size_t i = 0; i < pcm.size(); ++i) {
    auto above = std::lower_bound(scale.begin(), scale.end(), std::make_pair(static_cast<int>(pcm[i]), uint8_t{0}));
    if (above == scale.end() || (above != scale.begin() && pcm[i] - (above - 1)->first < above->first - pcm[i]))
      --above;
    out[i] = above->second;
  }
  return out;
}

// Signal-to-error ratio of a decoded copy, in decibels (a copy without error counts as infinitely good).
double SnrDb(const std::vector<int16_t>& pcm, const std::vector<int16_t>& decoded) {
  double signal = 0, error = 0;
  for (size_t i = 0; i < pcm.size(); ++i) {
    signal += static_cast<double>(pcm[i]) * pcm[i];
    const double d = static_cast<double>(pcm[i]) - decoded[i];
    error += d * d;
  }
  return error == 0 ? HUGE_VAL : 10.0 * std::log10(signal / error);
}

std::string MuLawWavFile(const std::vector<uint8_t>& codes, int rate) {
  std::string out;
  out += "RIFF";
  Put32(out, static_cast<uint32_t>(4 + (8 + 18) + (8 + 4) + 8 + codes.size() + (codes.size() & 1)));
  out += "WAVEfmt ";
  Put32(out, 18);
  Put16(out, 7);  // mu-law
  Put16(out, 1);  // mono
  Put32(out, static_cast<uint32_t>(rate));
  Put32(out, static_cast<uint32_t>(rate));  // bytes per second
  Put16(out, 1);                            // bytes per frame
  Put16(out, 8);                            // bits per sample
  Put16(out, 0);                            // no extra format bytes
  out += "fact";
  Put32(out, 4);
  Put32(out, static_cast<uint32_t>(codes.size()));
  out += "data";
  Put32(out, static_cast<uint32_t>(codes.size()));
  out.append(codes.begin(), codes.end());
  if (codes.size() & 1) out.push_back('\0');  // chunks are padded to an even length
  return out;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(f);
}
}  // namespace

bool WriteWav(const std::string& path, const std::vector<float>& samples, int rate) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  Put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  Put32(out, 16);  // PCM format chunk size
  Put16(out, 1);   // PCM
  Put16(out, 1);   // mono
  Put32(out, static_cast<uint32_t>(rate));
  Put32(out, static_cast<uint32_t>(rate) * 2);  // bytes per second
  Put16(out, 2);                                // bytes per frame
  Put16(out, 16);                               // bits per sample
  out += "data";
  Put32(out, dataBytes);
  for (float s : samples) Put16(out, static_cast<uint16_t>(ToPcm16(s)));
  return WriteFile(path, out);
}

bool WriteCompactWav(const std::string& path, const std::vector<float>& samples, int rate) {
  std::vector<int16_t> pcm(samples.size());
  std::transform(samples.begin(), samples.end(), pcm.begin(), ToPcm16);
  // The smallest coding that keeps the error far enough under the sound: IMA ADPCM (4 bits), mu-law (8 bits),
  // else the PCM file itself.
  std::vector<int16_t> decoded;
  if (!ImaAdpcm::Decode(ImaAdpcm::Encode(pcm), ImaAdpcm::kBlockBytes, static_cast<int64_t>(pcm.size()), decoded))
    return false;
  if (SnrDb(pcm, decoded) >= kMinCodedSnrDb) return WriteFile(path, ImaAdpcm::WavFile(pcm, rate));
  const std::vector<uint8_t> codes = MuLawEncode(pcm);
  std::transform(codes.begin(), codes.end(), decoded.begin(), MuLawDecode);
  if (SnrDb(pcm, decoded) >= kMinCodedSnrDb) return WriteFile(path, MuLawWavFile(codes, rate));
  return WriteWav(path, samples, rate);
}
