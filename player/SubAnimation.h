#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "player/LayerFrames.h"

namespace engine {
class SpriteRenderer;
}  // namespace engine

namespace kv {

class Entity;

// A paper-doll layer: it draws the frame of its own sheet that matches the frame
// its source animation shows, in front of or behind the body by the entity's
// facing. It starts on a line, so that what its frame reads of itself lies on
// three lines, not four.
class alignas(64) SubAnimation : public engine::Component {
 public:
  // What every frame reads is declared first, so that a layer's frame touches
  // as few cache lines as it can; the list itself is read only on a change.
  engine::Ref<engine::SpriteRenderer> sourceAnimation;
  engine::Ref<engine::SpriteRenderer> renderer;
  engine::Ref<Entity> entity;

 private:
  // The frame matched to the source's shown sprite, found again only when the
  // sprite or the list is another than it was found for. No sprite over the
  // list as it first is matches nothing, so the first state is a true one.
  const engine::Sprite* matchedShown_ = nullptr;
  std::uint64_t matchedWrites_ = 0;
  const engine::Sprite* match_ = nullptr;

 public:
  int layerDown = 0;
  int layerLeft = 0;
  int layerRight = 0;
  int layerUp = 0;
  LayerFrames spritesToAnimate;

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  const engine::Sprite* FrameFor(const engine::Sprite* shown);
};

}  // namespace kv
