/*
 * Moves each job through two hand-offs guarded by one mutex: Post queues it for a worker, and Work
 * stores the continuation it returns until RunFinished calls it. Jobs and continuations run with
 * the mutex released, so either may post more work.
 */
#include "server/accounts/WorkerQueue.h"

#include <exception>
#include <string>

#include "engine/runtime/Log.h"

namespace kv {

WorkerQueue::WorkerQueue(unsigned threads) {
  for (unsigned i = 0; i < (threads == 0 ? 1 : threads); ++i) threads_.emplace_back([this] { Work(); });
}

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
    jobs_.push_back(std::move(job));
    ++pending_;
  }
  wake_.notify_one();
}

void WorkerQueue::Work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // Stopping is tested before the queue, so a worker leaves even if jobs remain.
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
      ++running_;
    }
    Continuation next;
    try {
      next = job();
    } catch (const std::exception& error) {
      // Told on the game's thread, as the log is the game's.
      next = [what = std::string(error.what())] { engine::Log::Error("a background job failed: {}", what); };
    }
    {
      std::lock_guard lock(mutex_);
      --running_;
      // A job may return an empty function, which would throw when called, so a do-nothing one
      // takes its place.
      finished_.push_back(next ? std::move(next) : Continuation([] {}));
    }
    idle_.notify_all();
  }
}

void WorkerQueue::RunFinished() {
  std::vector<Continuation> ready;
  {
    std::lock_guard lock(mutex_);
    ready.swap(finished_);
    pending_ -= ready.size();
  }
  for (Continuation& next : ready) next();
}

std::size_t WorkerQueue::pending() const {
  std::lock_guard lock(mutex_);
  return pending_;
}

void WorkerQueue::WaitIdle() {
  std::unique_lock lock(mutex_);
  // An empty queue is not enough, because a job already taken by a worker counts in running_
  // alone.
  idle_.wait(lock, [this] { return jobs_.empty() && running_ == 0; });
}

}  // namespace kv
