#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kv {

// Slow work (password hashing) off the game's thread: a job runs on a worker
// and returns its continuation, which RunFinished runs on the thread that calls
// it (the game's, once a frame). Jobs must not touch game state; continuations
// may. What is still queued when the queue goes is dropped unrun.
class WorkerQueue {
 public:
  using Continuation = std::function<void()>;
  using Job = std::function<Continuation()>;

  explicit WorkerQueue(unsigned threads);
  ~WorkerQueue();
  WorkerQueue(const WorkerQueue&) = delete;
  WorkerQueue& operator=(const WorkerQueue&) = delete;

  void Post(Job job);
  // Runs the continuations of the jobs finished so far, in the order they finished.
  void RunFinished();
  // Jobs posted whose continuation has not run yet.
  std::size_t pending() const;
  // Waits until every posted job has finished (not run its continuation): for tests and shutdown.
  void WaitIdle();

 private:
  void Work();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> jobs_;
  std::vector<Continuation> finished_;
  std::size_t running_ = 0;
  std::size_t pending_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace kv
