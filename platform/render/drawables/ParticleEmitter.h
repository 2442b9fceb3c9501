#pragma once

#include <random>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "render/drawables/Drawable.h"

namespace engine {

class Sprite;

// Sends out particles from its object in random directions at a steady rate;
// each lives for the lifetime, its colour going from start to end. Particles
// move in world space, so a moving emitter leaves a trail. It draws only: its
// dice are its own, and the game's randomness is untouched.
class ParticleEmitter : public Drawable {
 public:
  float rate = 10;  // particles per second
  float lifetime = 1;
  float speed = 1;
  float size = 0.1f;
  Color startColor = Color::white();
  Color endColor{1, 1, 1, 0};
  int maxParticles = 200;
  bool emitting = true;
  const Sprite* sprite = nullptr;  // none: plain squares

  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Advances the particles by the time (what the frame step does).
  void Simulate(float seconds);
  void Clear() { particles_.clear(); }

  void BuildMesh(Mesh2D& mesh) const override;
  void Fields(FieldVisitor& visitor) override;

 protected:
  void Update() override;

 private:
  struct Particle {
    Vector2 position;
    Vector2 velocity;
    float age;
  };
  std::vector<Particle> particles_;
  float pending_ = 0;
  std::minstd_rand dice_{12345};
};

}  // namespace engine
