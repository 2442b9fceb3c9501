#pragma once

namespace engine {

// A per-world service that joins the frame: the physics and networking layers
// hook in here. Steps run in the order the systems were added.
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  // Start of the frame, before any component step (network input).
  virtual void BeginFrame() {}
  // After the components' fixed step (the physics simulation and its contacts).
  virtual void FixedStep() {}
  // After the late-frame step (network output).
  virtual void EndFrame() {}
};

}  // namespace engine
