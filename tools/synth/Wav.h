// Writing mono 16-bit PCM WAV files.
#pragma once

#include <string>
#include <vector>

// Writes samples in [-1, 1] (clipped) as a mono 16-bit PCM WAV at `rate`; false when the file cannot be
// written.
bool WriteWav(const std::string& path, const std::vector<float>& samples, int rate);
