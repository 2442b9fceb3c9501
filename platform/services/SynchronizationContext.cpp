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

SynchronizationContext::~SynchronizationContext() {
  std::lock_guard lock(queue_->mutex);
  queue_->open = false;
  queue_->pending.clear();
}

void SynchronizationContext::RunPending() {
  std::vector<Continuation> due;
  {
    std::lock_guard lock(queue_->mutex);
    due.swap(queue_->pending);
  }
  World::Scope scope(world_);
  for (Continuation& continuation : due) {
    try {
      continuation();
    } catch (const std::exception& error) {
      Log::Error("a continuation on the main thread failed: {}", error.what());
    }
  }
}

}  // namespace engine
