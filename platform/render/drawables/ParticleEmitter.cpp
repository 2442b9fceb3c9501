/*
 * Ages, moves, removes and emits particles in Simulate, which Update calls with the frame's time,
 * and draws each as a coloured square in BuildMesh. Emission runs on pending_, a running count of
 * particles owed whose fraction carries over between frames, so the rate holds at any frame rate.
 */
#include "render/drawables/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Asset.h"
#include "engine/assets/Fields.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"
#include "render/drawables/MaterialTint.h"

namespace engine {
namespace {
constexpr int kParticleLimit = 10000;

bool Positive(float value) { return std::isfinite(value) && value > 0; }
}  // namespace

void ParticleEmitter::Update() { Simulate(Time::deltaTime()); }

void ParticleEmitter::Simulate(float seconds) {
  // A step of zero time changes nothing, so a paused game keeps its particles.
  if (!Positive(seconds)) return;
  for (Particle& p : particles_) {
    p.age += seconds;
    p.position += p.velocity * seconds;
  }
  // An unusable lifetime becomes 0, which removes every particle below and stops emission.
  float life = Positive(lifetime) ? lifetime : 0;
  std::erase_if(particles_, [life](const Particle& p) { return p.age >= life; });
  if (!emitting || !Positive(rate) || life <= 0) return;
  // A long frame emits at most one lifetime's worth.
  pending_ = std::min(pending_ + rate * std::min(seconds, life), static_cast<float>(kParticleLimit));
  std::uniform_real_distribution<float> turn(0, 6.2831853f);
  Vector2 origin = transform().position();
  // Bounds maxParticles, so a negative value emits none.
  int limit = std::clamp(maxParticles, 0, kParticleLimit);
  float pace = std::isfinite(speed) ? speed : 0;
  // At a rate of 10 a step of 0.25 seconds owes 2.5: two particles go out and 0.5 stays for the
  // next step.
  while (pending_ >= 1) {
    pending_ -= 1;
    // Particles over the limit are still paid off, so no burst builds up to be released when room
    // appears.
    if (static_cast<int>(particles_.size()) >= limit) continue;
    float angle = turn(dice_);
    // New particles start at age 0 and first move in the next step, as the ageing loop has already
    // run.
    particles_.push_back({origin, Vector2{std::cos(angle), std::sin(angle)} * pace, 0});
  }
}

void ParticleEmitter::BuildMesh(Mesh2D& mesh) const {
  mesh.sprite = sprite;
  float half = Positive(size) ? size / 2 : 0;
  if (half == 0) return;
  // The fallback here is 1 rather than 0, because the age is divided by it.
  float life = Positive(lifetime) ? lifetime : 1;
  for (const Particle& p : particles_) {
    float t = std::clamp(p.age / life, 0.0f, 1.0f);
    Color c{startColor.r + (endColor.r - startColor.r) * t, startColor.g + (endColor.g - startColor.g) * t,
            startColor.b + (endColor.b - startColor.b) * t, startColor.a + (endColor.a - startColor.a) * t};
    Vector2 at = p.position;
    mesh.AddQuad(at + Vector2{-half, half}, at + Vector2{half, half}, at + Vector2{half, -half},
                 at + Vector2{-half, -half}, ToBytes(c));
  }
}

void ParticleEmitter::Fields(FieldVisitor& visitor) {
  Drawable::Fields(visitor);
  visitor.Field("rate", rate);
  visitor.Field("lifetime", lifetime);
  visitor.Field("speed", speed);
  visitor.Field("size", size);
  visitor.Field("startColor", startColor);
  visitor.Field("endColor", endColor);
  visitor.Field("maxParticles", maxParticles);
  visitor.Field("emitting", emitting);
  visitor.Field("sprite", sprite);
}

}  // namespace engine
