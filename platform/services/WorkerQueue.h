#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "services/SynchronizationContext.h"

namespace engine {

// Slow work (password hashing, downloads) off the main thread: a job runs on a
// worker and returns its continuation, which goes to the main thread's
// synchronisation context. Jobs must not touch game state; continuations may.
// What is still queued when the queue goes is dropped unrun, and so is the
// continuation of a job that finishes after that.
class WorkerQueue {
 public:
  using Continuation = std::function<void()>;
  using Job = std::function<Continuation()>;

  WorkerQueue(unsigned threads, SynchronizationContext::Poster mainThread);
  ~WorkerQueue();
  WorkerQueue(const WorkerQueue&) = delete;
  WorkerQueue& operator=(const WorkerQueue&) = delete;

  void Post(Job job);
  // True once the queue is going: a long job may stop early.
  bool stopping() const { return stopping_.load(std::memory_order_relaxed); }
  // Waits until every posted job has finished (its continuation posted, maybe
  // not run yet): for tests and shutdown.
  void WaitIdle();

 private:
  void Work();

  SynchronizationContext::Poster mainThread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> jobs_;
  std::size_t running_ = 0;
  std::atomic<bool> stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace engine
