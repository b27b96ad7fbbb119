// Latency of the preference store on disk: a committed SetInt (one WAL transaction) and a point read from the
// in-memory copy. Prints median and p99 in microseconds.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/Console.h"
#include "platform/prefs/SqlitePrefStore.h"

namespace {
using Clock = std::chrono::steady_clock;

void Report(const char* what, std::vector<double>& samplesUs) {
  std::sort(samplesUs.begin(), samplesUs.end());
  double median = samplesUs[samplesUs.size() / 2];
  double p99 = samplesUs[std::min(samplesUs.size() - 1, samplesUs.size() * 99 / 100)];
  std::printf("%s median: %.3f us, p99: %.3f us\n", what, median, p99);
}
}  // namespace

int main() {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("spirebound-bench-prefs-" + std::to_string(getpid()));
  fs::remove_all(dir);
  auto store = SqlitePrefStore::Open((dir / "prefs.db").string());
  if (!store->IsPersistent()) {
    Console::LogError("bench_prefs: the store could not be opened on disk");
    return 1;
  }
  for (int i = 0; i < 200; ++i) store->SetInt("key" + std::to_string(i), i);  // a realistic number of rows

  const int writes = 5000;
  std::vector<double> writeUs;
  writeUs.reserve(writes);
  for (int i = 0; i < writes; ++i) {
    auto start = Clock::now();
    store->SetInt("counter", i);
    writeUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  Report("prefs write", writeUs);

  // A single read is far below the clock's resolution: each sample times a batch and divides.
  const int batches = 2000;
  const int perBatch = 100;
  std::vector<double> readUs;
  readUs.reserve(batches);
  int64_t sink = 0;
  for (int b = 0; b < batches; ++b) {
    auto start = Clock::now();
    for (int i = 0; i < perBatch; ++i) sink += store->GetInt("key137");
    readUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() / perBatch);
  }
  Report("prefs read", readUs);
  std::printf("(checksum %lld)\n", static_cast<long long>(sink));

  store.reset();
  fs::remove_all(dir);
  return 0;
}
