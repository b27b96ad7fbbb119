// synth <outdir>: writes every sound of the game into <outdir> as <name>.wav. The output depends on nothing
// but this code, so every build ships the same sounds.
#include <cstdio>
#include <filesystem>
#include <string>

#include "Sounds.h"
#include "Wav.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: synth <outdir>\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  int failures = 0;
  auto write = [&](const NamedSound& s) {
    const std::string path = (dir / (s.name + ".wav")).string();
    if (!WriteWav(path, s.samples, kRate)) {
      std::fprintf(stderr, "synth: cannot write %s\n", path.c_str());
      ++failures;
    }
  };
  for (const NamedSound& s : MakeEffects()) write(s);
  for (const NamedSound& s : MakeMusic()) write(s);
  return failures == 0 ? 0 : 1;
}
