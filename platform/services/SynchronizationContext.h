#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/scene/WorldSystem.h"

namespace engine {

class World;

// The main thread's queue of continuations (world.Get<SynchronizationContext>()):
// outside work on other threads posts what must touch game state, and the world
// runs it at the start of its next frame, in the order posted. What is posted
// once a frame has begun (by a continuation, or by a worker while the other
// systems take in the network) waits for the following frame.
//
// Workers hold a Poster, which outlives the world harmlessly: once the world is
// gone, what they post is dropped.
class SynchronizationContext final : public WorldSystem {
 public:
  using Continuation = std::function<void()>;

  class Poster {
   public:
    Poster() = default;
    // Safe from any thread.
    void Post(Continuation continuation) const;
    explicit operator bool() const { return queue_ != nullptr; }

   private:
    friend class SynchronizationContext;
    struct Queue {
      std::mutex mutex;
      std::vector<Continuation> pending;
      bool open = true;
    };
    explicit Poster(std::shared_ptr<Queue> queue) : queue_(std::move(queue)) {}
    std::shared_ptr<Queue> queue_;
  };

  explicit SynchronizationContext(World& world);
  ~SynchronizationContext() override;

  Poster poster() const { return Poster(queue_); }
  void Post(Continuation continuation) const { poster().Post(std::move(continuation)); }
  // Takes what was posted before the frame began.
  void FrameBegins() override;
  // Runs it; a continuation that raises is logged.
  void BeginFrame() override;

 private:
  World& world_;
  std::shared_ptr<Poster::Queue> queue_;
  std::vector<Continuation> due_;
};

}  // namespace engine
