#include "platform/clock/CheatClock.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <string>

#include "platform/base/Console.h"
#include "platform/base/GameContext.h"
#include "platform/prefs/PrefStore.h"

namespace {
double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The clock of a game context: the one set, else one with no store.
struct ContextClock {
  CheatClock* installed = nullptr;
  CheatClock fallback{nullptr};
};
}  // namespace

CheatClock::CheatClock(PrefStore* store_) : CheatClock(store_, nullptr, nullptr) {}

CheatClock::CheatClock(PrefStore* store_, std::function<DateTime()> wall, std::function<double()> monotonic)
    : store(store_),
      wallSource(wall ? std::move(wall) : std::function<DateTime()>(&DateTime::SystemUtcNow)),
      monotonicSource(monotonic ? std::move(monotonic) : std::function<double()>(&SteadySeconds)) {
  if (!store) return;
  std::string text = store->GetString(StoreKey);
  if (text.empty()) return;
  int64_t ticks = -1;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ticks);
  if (ec != std::errc() || end != text.data() + text.size() || ticks < 0 || ticks > DateTime::MaxTicks) {
    Console::LogError("Clock: ignoring unreadable last trusted time '" + text + "'");
    return;
  }
  // Between runs no monotonic time is known: the stored instant is taken as "now" at this point.
  hasTrusted = true;
  trustedUtc = DateTime(ticks, DateTimeKind::Utc);
  trustedMono = monotonicSource();
  lastAnswer = trustedUtc;
}

DateTime CheatClock::Advance(double mono) {
  DateTime wall = wallSource();
  wall = wall.Kind() == DateTimeKind::Local ? wall.ToUniversalTime() : DateTime(wall.Ticks(), DateTimeKind::Utc);
  DateTime answer;
  if (!hasTrusted) {
    hasTrusted = true;
    trustedUtc = wall;
    trustedMono = mono;
    answer = wall;
  } else {
    DateTime earliest = trustedUtc.AddSeconds(std::max(0.0, mono - trustedMono));
    if (wall >= earliest) {
      trustedUtc = wall;
      trustedMono = mono;
      answer = wall;
    } else {
      answer = earliest;  // the wall clock was set back
    }
  }
  // Guards against a monotonic source that steps back (or rounding of the elapsed seconds).
  answer = std::max(answer, lastAnswer);
  lastAnswer = answer;
  return {answer.Ticks(), DateTimeKind::Utc};
}

void CheatClock::Save(DateTime utc, double mono) {
  saved = true;
  lastSaveMono = mono;
  if (store) store->SetString(StoreKey, std::to_string(utc.Ticks()));
}

DateTime CheatClock::UtcNow() {
  std::lock_guard<std::mutex> lock(mutex);
  double mono = monotonicSource();
  DateTime answer = Advance(mono);
  if (store && (!saved || mono - lastSaveMono >= PersistIntervalSeconds)) Save(answer, mono);
  return answer;
}

DateTime CheatClock::Now() { return UtcNow().ToLocalTime(); }

void CheatClock::Persist() {
  std::lock_guard<std::mutex> lock(mutex);
  double mono = monotonicSource();
  Save(Advance(mono), mono);
}

void CheatClock::SetWallClockSource(std::function<DateTime()> source) {
  std::lock_guard<std::mutex> lock(mutex);
  wallSource = source ? std::move(source) : std::function<DateTime()>(&DateTime::SystemUtcNow);
}

void CheatClock::SetMonotonicSource(std::function<double()> source) {
  std::lock_guard<std::mutex> lock(mutex);
  if (!source) source = &SteadySeconds;
  // Re-express the anchors on the new source's scale so the real time elapsed so far is kept.
  double shift = source() - monotonicSource();
  trustedMono += shift;
  lastSaveMono += shift;
  monotonicSource = std::move(source);
}

CheatClock& CheatClock::Global() {
  ContextClock& c = GameContext::Current().Get<ContextClock>();
  return c.installed ? *c.installed : c.fallback;
}

void CheatClock::SetGlobal(CheatClock* clock) { GameContext::Current().Get<ContextClock>().installed = clock; }
