// The outside services' worker thread.
#include "platform/outside/OutsideWorker.h"

#include <algorithm>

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
