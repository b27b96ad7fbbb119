// synth <outdir> [<compact-outdir>]: writes every sound of the game into <outdir> as <name>.wav (16-bit PCM)
// and, when a second folder is named, the browser's compact set into it: IMA ADPCM at a quarter of the size
// wherever that sounds the same (see Wav.h). The output depends on nothing but this code, so every build ships
// the same sounds.
#include <cstdio>
#include <filesystem>
#include <string>

#include "Sounds.h"
#include "Wav.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: synth <outdir> [<compact-outdir>]\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  const std::filesystem::path compactDir = argc == 3 ? argv[2] : "";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (!compactDir.empty()) std::filesystem::create_directories(compactDir, ec);
  int failures = 0;
  auto write = [&](const NamedSound& s) {
    const std::string file = s.name + ".wav";
    if (!WriteWav((dir / file).string(), s.samples, kRate)) {
      std::fprintf(stderr, "synth: cannot write %s\n", (dir / file).c_str());
      ++failures;
    }
    if (!compactDir.empty() && !WriteCompactWav((compactDir / file).string(), s.samples, kRate)) {
      std::fprintf(stderr, "synth: cannot write %s\n", (compactDir / file).c_str());
      ++failures;
    }
  };
  for (const NamedSound& s : MakeEffects()) write(s);
  for (const NamedSound& s : MakeMusic()) write(s);
  return failures == 0 ? 0 : 1;
}
