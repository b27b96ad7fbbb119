#include "platform/audio/ImaAdpcm.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace ImaAdpcm {
namespace {
constexpr std::array<int, 89> kSteps = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr std::array<int, 16> kIndexMoves = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

constexpr int kHeaderBytes = 4;

struct State {
  int sample = 0;
  int index = 0;

  // The decoder's one step; the encoder runs the same so both sides stay in step.
  int Apply(int code) {
    const int step = kSteps[static_cast<size_t>(index)];
    int delta = step >> 3;
    if (code & 4) delta += step;
    if (code & 2) delta += step >> 1;
    if (code & 1) delta += step >> 2;
    sample = std::clamp(code & 8 ? sample - delta : sample + delta, -32768, 32767);
    index = std::clamp(index + kIndexMoves[static_cast<size_t>(code)], 0, 88);
    return sample;
  }
  // What Apply would give for `code`, without moving.
  int Peek(int code) const {
    State copy = *this;
    return copy.Apply(code);
  }
};

void PutLe16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>((v >> 8) & 0xff));
}
void PutLe32(std::string& out, uint32_t v) {
  PutLe16(out, v & 0xffff);
  PutLe16(out, v >> 16);
}
}  // namespace

int SamplesPerBlock(int blockBytes) { return blockBytes > kHeaderBytes ? (blockBytes - kHeaderBytes) * 2 + 1 : 0; }

int BlockBytesFor(size_t samples) {
  int best = kBlockBytes;
  size_t bestTotal = SIZE_MAX;
  for (int bytes = kBlockBytes; bytes >= 16; bytes -= 4) {
    const size_t perBlock = static_cast<size_t>(SamplesPerBlock(bytes));
    const size_t total = (samples + perBlock - 1) / perBlock * static_cast<size_t>(bytes);
    if (total < bestTotal) best = bytes, bestTotal = total;
  }
  return best;
}

std::vector<uint8_t> Encode(std::span<const int16_t> pcm, int blockBytes) {
  const int perBlock = SamplesPerBlock(blockBytes);
  std::vector<uint8_t> out;
  if (perBlock == 0) return out;
  State state;
  for (size_t start = 0; start < pcm.size(); start += static_cast<size_t>(perBlock)) {
    const size_t at = out.size();
    out.resize(at + static_cast<size_t>(blockBytes), 0);
    uint8_t* block = out.data() + at;
    // The header carries the first sample exactly and the step size reached so far.
    state.sample = pcm[start];
    block[0] = static_cast<uint8_t>(state.sample & 0xff);
    block[1] = static_cast<uint8_t>((state.sample >> 8) & 0xff);
    block[2] = static_cast<uint8_t>(state.index);
    for (int i = 1; i < perBlock; ++i) {
      const size_t n = start + static_cast<size_t>(i);
      // Past the end the block holds whatever follows the last sample most closely: silence of its level.
      const int target = n < pcm.size() ? pcm[n] : state.sample;
      // The code whose decoded value lands nearest: rounding, where the textbook bit-by-bit encoder truncates.
      int best = 0;
      int bestError = std::abs(state.Peek(0) - target);
      for (int code = 1; code < 16 && bestError > 0; ++code) {
        const int error = std::abs(state.Peek(code) - target);
        if (error < bestError) best = code, bestError = error;
      }
      state.Apply(best);
      // Two codes a byte, the earlier sample in the low nibble.
      uint8_t& byte = block[kHeaderBytes + (i - 1) / 2];
      byte = static_cast<uint8_t>((i - 1) % 2 == 0 ? best : byte | (best << 4));
    }
  }
  return out;
}

bool Decode(std::span<const uint8_t> data, int blockBytes, int64_t frames, std::vector<int16_t>& out) {
  out.clear();
  const int perBlock = SamplesPerBlock(blockBytes);
  if (perBlock == 0 || frames < 0) return false;
  out.reserve(static_cast<size_t>(frames));
  for (size_t at = 0; static_cast<int64_t>(out.size()) < frames && at + kHeaderBytes <= data.size();
       at += static_cast<size_t>(blockBytes)) {
    const uint8_t* block = data.data() + at;
    const size_t bytes = std::min(static_cast<size_t>(blockBytes), data.size() - at);
    if (block[2] > 88) break;  // no step index of this codec: a damaged block
    State state;
    state.sample = static_cast<int16_t>(block[0] | (block[1] << 8));
    state.index = block[2];
    out.push_back(static_cast<int16_t>(state.sample));
    const int available = static_cast<int>(bytes - kHeaderBytes) * 2;
    for (int i = 0; i < available && static_cast<int64_t>(out.size()) < frames; ++i) {
      const uint8_t byte = block[kHeaderBytes + i / 2];
      out.push_back(static_cast<int16_t>(state.Apply(i % 2 == 0 ? byte & 0x0f : byte >> 4)));
    }
  }
  if (static_cast<int64_t>(out.size()) < frames) {
    out.clear();
    return false;
  }
  return true;
}

std::string WavFile(std::span<const int16_t> pcm, int rate, int blockBytes) {
  if (blockBytes <= 0) blockBytes = BlockBytesFor(pcm.size());
  const std::vector<uint8_t> data = Encode(pcm, blockBytes);
  const int perBlock = SamplesPerBlock(blockBytes);
  std::string out;
  out += "RIFF";
  PutLe32(out, static_cast<uint32_t>(4 + (8 + 20) + (8 + 4) + 8 + data.size()));
  out += "WAVEfmt ";
  PutLe32(out, 20);
  PutLe16(out, kWavFormatTag);
  PutLe16(out, 1);  // mono
  PutLe32(out, static_cast<uint32_t>(rate));
  // Bytes a second, rounded up: what a player needs to stream it.
  PutLe32(out, static_cast<uint32_t>((static_cast<int64_t>(rate) * blockBytes + perBlock - 1) / perBlock));
  PutLe16(out, static_cast<uint32_t>(blockBytes));
  PutLe16(out, 4);  // bits a sample
  PutLe16(out, 2);  // extra format bytes: the samples per block
  PutLe16(out, static_cast<uint32_t>(perBlock));
  out += "fact";
  PutLe32(out, 4);
  PutLe32(out, static_cast<uint32_t>(pcm.size()));
  out += "data";
  PutLe32(out, static_cast<uint32_t>(data.size()));
  out.append(reinterpret_cast<const char*>(data.data()), data.size());
  return out;
}

}  // namespace ImaAdpcm
