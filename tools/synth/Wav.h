// Writing mono WAV files: 16-bit PCM, or coded compactly from the same 16-bit samples.
#pragma once

#include <string>
#include <vector>

// Writes samples in [-1, 1] (clipped) as a mono 16-bit PCM WAV at `rate`; false when the file cannot be
// written.
bool WriteWav(const std::string& path, const std::vector<float>& samples, int rate);
// The same samples as WriteWav would store, in the smallest coding whose decoded copy keeps its error
// kMinCodedSnrDb or more below the sound: IMA ADPCM (a quarter of the size; the music, most effects), else
// G.711 mu-law (half; sounds with hard square-wave edges, which the 4-bit code follows worst), else 16-bit PCM.
constexpr double kMinCodedSnrDb = 35.0;
bool WriteCompactWav(const std::string& path, const std::vector<float>& samples, int rate);
