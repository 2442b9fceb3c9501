/*
 * Moves continuations from other threads to the main one in two steps. Post fills the locked
 * pending list, FrameBegins moves it to due_, and BeginFrame runs due_ without the lock, so a
 * continuation may post again without deadlock.
 */
#include "services/SynchronizationContext.h"

#include <exception>

#include "engine/runtime/Log.h"
#include "engine/scene/World.h"

namespace engine {

void SynchronizationContext::Poster::Post(Continuation continuation) const {
  if (!queue_ || !continuation) return;
  std::lock_guard lock(queue_->mutex);
  if (queue_->open) queue_->pending.push_back(std::move(continuation));
}

SynchronizationContext::SynchronizationContext(World& world)
    : world_(world), queue_(std::make_shared<Poster::Queue>()) {}

// Posters share ownership of the queue, so it can outlive this object; closing it makes their
// later posts do nothing.
SynchronizationContext::~SynchronizationContext() {
  std::lock_guard lock(queue_->mutex);
  queue_->open = false;
  queue_->pending.clear();
}

void SynchronizationContext::FrameBegins() {
  std::lock_guard lock(queue_->mutex);
  for (Continuation& continuation : queue_->pending) due_.push_back(std::move(continuation));
  queue_->pending.clear();
}

void SynchronizationContext::BeginFrame() {
  std::vector<Continuation> due;
  due.swap(due_);
  World::Scope scope(world_);
  for (Continuation& continuation : due) {
    // Caught per continuation, so that one failure does not keep the others from running.
    try {
      continuation();
    } catch (const std::exception& error) {
      Log::Error("a continuation on the main thread failed: {}", error.what());
    }
  }
}

}  // namespace engine
