/*
 * Runs jobs on worker threads and posts the continuations they return to the main thread. One
 * mutex guards the queue, the running count and the stop flag's changes; wake_ rouses workers,
 * idle_ those in WaitIdle.
 */
#include "services/WorkerQueue.h"

#include <exception>
#include <string>

#include "engine/runtime/Log.h"

namespace engine {

WorkerQueue::WorkerQueue(unsigned threads, SynchronizationContext::Poster mainThread)
    : mainThread_(std::move(mainThread)) {
  for (unsigned i = 0; i < (threads == 0 ? 1 : threads); ++i) threads_.emplace_back([this] { Work(); });
}

// Waiting jobs are dropped, but join still waits for running ones, so a long job should watch
// stopping().
WorkerQueue::~WorkerQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void WorkerQueue::Post(Job job) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void WorkerQueue::Work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
      // Counted under the same lock as the pop, or WaitIdle could see an empty queue and no
      // running job in between.
      ++running_;
    }
    Continuation next;
    try {
      next = job();
    } catch (const std::exception& error) {
      // Told on the main thread, as the log is the game's.
      next = [what = std::string(error.what())] { Log::Error("a background job failed: {}", what); };
    }
    {
      // Counting down and posting share one lock, so when WaitIdle returns the continuation has
      // already been posted.
      std::lock_guard lock(mutex_);
      --running_;
      if (next && !stopping_) mainThread_.Post(std::move(next));
    }
    idle_.notify_all();
  }
}

void WorkerQueue::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && running_ == 0; });
}

}  // namespace engine
