// The background thread on which a local outside service finishes its asynchronous work, as a real SDK
// finishes its tasks off the main thread. Jobs run in due order after their delay in real seconds. Holding
// the worker keeps due jobs waiting (a service made to stall); Stop drops what is left and joins the thread,
// so nothing runs after it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class OutsideWorker {
 public:
  OutsideWorker();
  ~OutsideWorker();
  OutsideWorker(const OutsideWorker&) = delete;
  OutsideWorker& operator=(const OutsideWorker&) = delete;

  // Runs `job` on the worker thread `delaySeconds` of real time from now (the thread starts on first use).
  // After Stop, jobs are dropped.
  void Post(double delaySeconds, std::function<void()> job);
  // While held, due jobs wait; releasing runs them in due order.
  void SetHeld(bool held);
  bool Held() const;
  // Jobs posted and not yet finished (the one running included).
  size_t Pending() const;
  // Drops waiting jobs, waits for a running one, joins the thread. Post starts a fresh thread afterwards.
  void Stop();
  // Where there are no threads (the browser build), jobs run on the main thread: the frame loop calls this
  // once a frame to run every worker's due jobs. Elsewhere it does nothing.
  static void RunDueOnMainThread();

 private:
  struct Job {
    std::chrono::steady_clock::time_point due;
    uint64_t order;
    std::function<void()> run;
  };
  void Loop();

  mutable std::mutex mutex;
  std::condition_variable wake;
  std::vector<Job> jobs;
  std::thread thread;
  uint64_t nextOrder = 0;
  size_t running = 0;
  bool held = false;
  bool stopping = false;
};
