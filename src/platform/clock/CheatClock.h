// The game's "now": the wall clock, except that it never runs backwards, in one run or across runs. Setting
// the device clock back (to collect a timed reward again) answers the last trusted time plus the real time
// elapsed since, measured on a monotonic clock. The last trusted time is kept in the preference store.
#pragma once

#include <functional>
#include <mutex>

#include "platform/clock/DateTime.h"

class PrefStore;

class CheatClock {
 public:
  static constexpr const char* StoreKey = "clock_last_trusted";
  // Real seconds between two saves of the trusted time while Now() is being called.
  static constexpr double PersistIntervalSeconds = 5.0;

  // The store may be null: the clock then guards one run only.
  explicit CheatClock(PrefStore* store);
  // With given sources from the start (null ones are the defaults), as tests and tools replay time.
  CheatClock(PrefStore* store, std::function<DateTime()> wallSource, std::function<double()> monotonicSource);
  CheatClock(const CheatClock&) = delete;
  CheatClock& operator=(const CheatClock&) = delete;

  DateTime Now();     // local time (DateTimeKind::Local)
  DateTime UtcNow();  // the same instant in UTC
  // Saves the current trusted time (the engine calls it at shutdown).
  void Persist();

  // Where wall time (UTC) and monotonic seconds come from; defaults are the system clock and steady_clock.
  // Swapping the monotonic source keeps the real time elapsed so far.
  void SetWallClockSource(std::function<DateTime()> source);
  void SetMonotonicSource(std::function<double()> source);

  // The clock game code uses for every timed reward: the one set in the current game context, else that
  // context's own clock with no store.
  static CheatClock& Global();
  static void SetGlobal(CheatClock* clock);

 private:
  DateTime Advance(double mono);
  void Save(DateTime utc, double mono);

  std::mutex mutex;
  PrefStore* store;
  std::function<DateTime()> wallSource;
  std::function<double()> monotonicSource;
  bool hasTrusted = false;
  DateTime trustedUtc;     // last instant the wall clock was believed, or the stored one at start
  double trustedMono = 0;  // monotonic seconds when trustedUtc was taken
  DateTime lastAnswer;     // latest time answered, so no answer is earlier than one before it
  bool saved = false;      // whether this run has saved yet
  double lastSaveMono = 0;
};
