// Writing mono WAV files: 16-bit PCM, or IMA ADPCM coded from the same 16-bit samples.
#pragma once

#include <string>
#include <vector>

// Writes samples in [-1, 1] (clipped) as a mono 16-bit PCM WAV at `rate`; false when the file cannot be
// written.
bool WriteWav(const std::string& path, const std::vector<float>& samples, int rate);
// The same samples as WriteWav would store, coded as IMA ADPCM (a quarter of the size) when the coded copy keeps
// its error kMinCodedSnrDb or more below the sound; sounds the 4-bit code cannot follow that closely (hard
// square-wave edges) are written as 16-bit PCM instead.
constexpr double kMinCodedSnrDb = 30.0;
bool WriteCompactWav(const std::string& path, const std::vector<float>& samples, int rate);
