// The sound set of the game: every effect and every music loop, by file name (without ".wav").
#pragma once

#include <string>
#include <vector>

#include "Dsp.h"

struct NamedSound {
  std::string name;
  Buffer samples;
};

std::vector<NamedSound> MakeEffects();
std::vector<NamedSound> MakeMusic();
