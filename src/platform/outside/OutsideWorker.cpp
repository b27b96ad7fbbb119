// The outside services' worker thread.
#include "platform/outside/OutsideWorker.h"

#include <algorithm>

#ifndef __EMSCRIPTEN__

OutsideWorker::OutsideWorker() = default;
OutsideWorker::~OutsideWorker() { Stop(); }
void OutsideWorker::RunDueOnMainThread() {}

void OutsideWorker::Post(double delaySeconds, std::function<void()> job) {
  if (!job) return;
  std::lock_guard<std::mutex> guard(mutex);
  if (stopping) return;
  auto delay = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(delaySeconds > 0 ? delaySeconds : 0.0));
  jobs.push_back({std::chrono::steady_clock::now() + delay, nextOrder++, std::move(job)});
  if (!thread.joinable()) thread = std::thread([this] { Loop(); });
  wake.notify_all();
}

void OutsideWorker::SetHeld(bool on) {
  std::lock_guard<std::mutex> guard(mutex);
  held = on;
  wake.notify_all();
}

bool OutsideWorker::Held() const {
  std::lock_guard<std::mutex> guard(mutex);
  return held;
}

size_t OutsideWorker::Pending() const {
  std::lock_guard<std::mutex> guard(mutex);
  return jobs.size() + running;
}

void OutsideWorker::Stop() {
  std::thread finishing;
  {
    std::lock_guard<std::mutex> guard(mutex);
    stopping = true;
    jobs.clear();
    wake.notify_all();
    finishing = std::move(thread);
  }
  if (finishing.joinable()) finishing.join();
  std::lock_guard<std::mutex> guard(mutex);
  stopping = false;
}

void OutsideWorker::Loop() {
  std::unique_lock<std::mutex> lock(mutex);
  while (!stopping) {
    if (jobs.empty() || held) {
      wake.wait(lock);
      continue;
    }
    auto first = std::min_element(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) {
      return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    if (first->due > std::chrono::steady_clock::now()) {
      wake.wait_until(lock, first->due);
      continue;
    }
    std::function<void()> run = std::move(first->run);
    jobs.erase(first);
    ++running;
    lock.unlock();
    run();
    lock.lock();
    --running;
  }
}

#endif  // !__EMSCRIPTEN__

#ifdef __EMSCRIPTEN__

// The browser build has no threads: each worker keeps its jobs, and the frame loop runs the due ones on the
// main thread. The order and the delays are the same as with a thread; only where they run differs.
namespace {
std::vector<OutsideWorker*>& LiveWorkers() {
  static std::vector<OutsideWorker*> workers;
  return workers;
}
}  // namespace

OutsideWorker::OutsideWorker() { LiveWorkers().push_back(this); }

OutsideWorker::~OutsideWorker() {
  Stop();
  auto& all = LiveWorkers();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void OutsideWorker::Post(double delaySeconds, std::function<void()> job) {
  if (!job || stopping) return;
  auto delay = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(delaySeconds > 0 ? delaySeconds : 0.0));
  jobs.push_back({std::chrono::steady_clock::now() + delay, nextOrder++, std::move(job)});
}

void OutsideWorker::SetHeld(bool on) { held = on; }
bool OutsideWorker::Held() const { return held; }
size_t OutsideWorker::Pending() const { return jobs.size() + running; }

void OutsideWorker::Stop() { jobs.clear(); }

void OutsideWorker::Loop() {
  // A job may post more jobs or stop its worker; take one due job at a time.
  while (!held && !jobs.empty()) {
    auto first = std::min_element(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) {
      return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    if (first->due > std::chrono::steady_clock::now()) return;
    std::function<void()> run = std::move(first->run);
    jobs.erase(first);
    ++running;
    run();
    --running;
  }
}

void OutsideWorker::RunDueOnMainThread() {
  // A job may create or destroy workers: walk a copy and skip those gone meanwhile.
  std::vector<OutsideWorker*> now = LiveWorkers();
  for (OutsideWorker* w : now) {
    auto& all = LiveWorkers();
    if (std::find(all.begin(), all.end(), w) != all.end()) w->Loop();
  }
}

#endif  // __EMSCRIPTEN__
