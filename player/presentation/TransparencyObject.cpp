/*
 * Fades a sprite and restores it in two halves joined by isTransparent: CheckTransparent tints it
 * when PlayerInside holds, and Update sets it back to white when that stops holding. The flag
 * means the colour is written only on a change.
 */
#include "player/presentation/TransparencyObject.h"

#include "engine/presentation/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "player/NavMeshAgent2D.h"
#include "player/Player.h"
#include "player/presentation/SpriteBounds.h"
#include "player/visuals/LocalPlayer.h"

namespace kv {

void TransparencyObject::Start() { spriteRenderer = GetComponent<engine::SpriteRenderer>(); }

bool TransparencyObject::PlayerInside() {
  const Player* player = LocalPlayer(world());
  const NavMeshAgent2D* agent = player ? player->agent.get() : nullptr;
  const engine::SpriteRenderer* sprite = spriteRenderer.get();
  // A missing player, agent or sprite counts as outside, so Update also ends the fade when the
  // player is gone.
  if (!agent || !sprite) return false;
  const auto bounds = SpriteBounds(*sprite);
  if (!bounds) return false;
  const engine::Vector2 at = agent->truePosition();
  const engine::Vector3 min = bounds->min(), max = bounds->max();
  // The edges count as inside, and z plays no part.
  return at.x >= min.x && at.x <= max.x && at.y >= min.y && at.y <= max.y;
}

void TransparencyObject::CheckTransparent() {
  if (isTransparent || !PlayerInside()) return;
  isTransparent = true;
  // PlayerInside has just returned true, which it does only with a renderer present; Update has no
  // such assurance and tests for null.
  spriteRenderer->color = engine::Color::FromColor32(transparentColor);
}

void TransparencyObject::Update() {
  if (!isTransparent || PlayerInside()) return;
  isTransparent = false;
  if (engine::SpriteRenderer* sprite = spriteRenderer.get()) sprite->color = engine::Color::white();
}

}  // namespace kv
