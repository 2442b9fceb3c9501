#pragma once

namespace engine {

class Scene;

// A per-world service that joins the frame: the physics and networking layers
// hook in here. Steps run in the order the systems were added.
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  // The frame begins: told to every system before any system's BeginFrame, so
  // that a system can mark what came before the frame.
  virtual void FrameBegins() {}
  // Start of the frame, before any component step (network input).
  virtual void BeginFrame() {}
  // After the components' fixed step (the physics simulation and its contacts).
  virtual void FixedStep() {}
  // After the late-frame step (network output).
  virtual void EndFrame() {}
  // A scene was loaded into the world (also told of scenes loaded before the
  // system was created): read its sections.
  virtual void SceneLoaded(const Scene& scene) { (void)scene; }
};

}  // namespace engine
