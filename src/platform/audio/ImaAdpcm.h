// IMA ADPCM: 16-bit mono sound at 4 bits a sample, in the block layout WAV files use (format tag 0x11). The
// browser build ships its sounds this way, a quarter of the PCM download; a player's ear does not tell the
// two apart. Each block starts with its first sample and step index in the clear, so a damaged block never
// spoils the next. Encoding runs at build time (the synthesiser), decoding when a sound loads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ImaAdpcm {

constexpr uint16_t kWavFormatTag = 0x11;
// 1,024-byte blocks: 2,041 samples, the usual size at 44.1 kHz.
constexpr int kBlockBytes = 1024;

// Samples one mono block of `blockBytes` holds (its header sample included); 0 for a size with no room.
int SamplesPerBlock(int blockBytes);

// The block size, at most kBlockBytes, that holds `samples` in the fewest bytes: a short sound is one block of
// its own length, and the padding of a long one's last block stays small.
int BlockBytesFor(size_t samples);

// Encodes mono samples into whole blocks (the last one padded).
std::vector<uint8_t> Encode(std::span<const int16_t> pcm, int blockBytes = kBlockBytes);

// Decodes the first `frames` samples of mono blocks into `out` (replaced). False, leaving `out` empty, when the
// data holds fewer samples than asked for or the block size has no room for one; a last block cut short still
// gives the samples it holds whole.
bool Decode(std::span<const uint8_t> data, int blockBytes, int64_t frames, std::vector<int16_t>& out);

// A whole WAV file of the encoded samples at `rate` in blocks of `blockBytes` (0: BlockBytesFor the samples):
// the fmt chunk with its samples-per-block, a fact chunk with the sample count (which drops the padding of the
// last block) and the data.
std::string WavFile(std::span<const int16_t> pcm, int rate, int blockBytes = 0);

}  // namespace ImaAdpcm
