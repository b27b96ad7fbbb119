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
  std::vector<int16_t> decoded;
  if (!ImaAdpcm::Decode(ImaAdpcm::Encode(pcm), ImaAdpcm::kBlockBytes, static_cast<int64_t>(pcm.size()), decoded))
    return false;
  double signal = 0, error = 0;
  for (size_t i = 0; i < pcm.size(); ++i) {
    signal += static_cast<double>(pcm[i]) * pcm[i];
    const double d = static_cast<double>(pcm[i]) - decoded[i];
    error += d * d;
  }
  if (error > 0 && 10.0 * std::log10(signal / error) < kMinCodedSnrDb) return WriteWav(path, samples, rate);
  return WriteFile(path, ImaAdpcm::WavFile(pcm, rate));
}
