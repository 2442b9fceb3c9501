/*
 * Carries a dropped item from its naming to its end. Describe names the object and copies the
 * item's traits, Start finds the definition by that name, dresses the sprites and queues the
 * decay, and Update moves the drop along its arc and fades it for players it is not reserved for.
 * GroundDecay calls DecayStep, which on the server ends first the reservation and then the drop.
 */
#include "inventory/ground/ItemDrop.h"

#include "core/entity/Entity.h"
#include "core/items/ScriptableItem.h"
#include "core/support/Extensions.h"
#include "core/support/Utils.h"
#include "engine/assets/Fields.h"
#include "engine/presentation/SpriteRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "inventory/ground/GroundDecay.h"
#include "inventory/ground/UIItemName.h"
#include "net/NetworkClient.h"
#include "net/NetworkIdentity.h"
#include "net/NetworkServer.h"
#include "physics/CircleCollider2D.h"

namespace kv {
namespace {

constexpr engine::Color kReservedForAnother{1, 1, 1, 0.5f};

engine::Vector2 Flat(const engine::Vector3& point) { return {point.x, point.y}; }

}  // namespace

const ScriptableItem* ItemDrop::Definition() {
  // The hash of the object's name is the key, so the name must be set before the first call: a
  // definition once found is kept even if the name changes. A miss leaves data null and is looked
  // up again next time.
  if (!data) data = ScriptableItem::Find(Extensions::GetStableHashCode(name()));
  return data;
}

// An exact comparison without z; a drop that is merely close still counts as moving.
bool ItemDrop::IsNotMoving() const { return Flat(transform().position()) == endingPoint.get(); }

std::optional<float> ItemDrop::ReachFrom(const Entity& entity) const {
  if (!entity.collider || !itemCollider) return std::nullopt;
  return Utils::ClosestDistance(*entity.collider, *itemCollider);
}

void ItemDrop::Describe(const Item& item) {
  sceneObject().name(item.name());
  rarety = item.rarety;
  linked = item.linked;
  mode = item.mode;
  dye = item.dye;
  enchant = item.enchant;
}

Item ItemDrop::DroppedItem() const {
  // Reads data without a test, so Definition() must have found an item before this is called.
  Item item(*data);
  item.rarety = rarety;
  item.linked = linked;
  item.mode = mode;
  item.dye = dye;
  item.enchant = enchant;
  return item;
}

void ItemDrop::Start() {
  if (engine::NetworkClient::ActiveIn(world())) client_ = &world().Get<engine::NetworkClient>();
  // A server alone draws nothing: its drops keep no sprites or label to step each frame.
  else
    for (engine::Transform* part : transform().children()) world().Destroy(part->sceneObject());
  // Definition() fills data, which the lines below rely on; without an item or its image they are
  // all skipped, the decay included.
  if (!Definition() || !data->image) return;
  startingPoint = Flat(transform().position());
  for (engine::SpriteRenderer* sprite : {itemSprite.get(), itemSpriteOver.get()})
    if (sprite) sprite->sprite = data->image;
  if (itemSprite) {
    if (rarety == 1) itemSprite->material = highlightShaderGreen;
    if (rarety == 2) itemSprite->material = highlightShaderBlue;
    if (rarety == 3) itemSprite->material = highlightShaderPurple;
  }
  if (itemSpriteOver && dye != 0) itemSpriteOver->color = engine::Color::FromColor32(Utils::ConvertIntToColor32(dye));
  // Queued on clients as well as on the server, so decayTime counts down on both.
  if (decayActivated) world().Get<GroundDecay>().Add(*this);
}

void ItemDrop::Update() {
  // Drops reserved for someone else look faded.
  const engine::NetworkIdentity* local = client_ ? client_->localPlayer() : nullptr;
  if (local && itemSprite) {
    const bool free = playerAttribution == 0u || playerAttribution == local->netId();
    // The sprite's alpha serves as the record of its present look, so the colour is written only
    // when the reservation's state changes.
    if (free && itemSprite->color.a < 1) itemSprite->color = engine::Color::white();
    else if (!free && itemSprite->color.a >= 1) itemSprite->color = kReservedForAnother;
  }
  if (!IsNotMoving()) {
    if (!isMarked) {
      // The middle of the path raised by 2, worked out once, on the first frame that finds the
      // drop away from its landing point.
      controlPoint = (startingPoint + endingPoint.get()) * 0.5f + engine::Vector2{0, 2};
      isMarked = true;
    }
    // At speed 2 the toss takes half a second, as count grows by 2 a second.
    if (count < 1) {
      count += speed * world().time().deltaTime;
      const engine::Vector2 rise = engine::Vector2::Lerp(startingPoint, controlPoint, count);
      const engine::Vector2 fall = engine::Vector2::Lerp(controlPoint, endingPoint.get(), count);
      // A blend of two blends gives a curve: from (0, 0) to (4, 0) the control point is (2, 2),
      // and at count 0.5 rise is (1, 1), fall is (3, 1) and the drop is at (2, 1).
      const engine::Vector2 at = engine::Vector2::Lerp(rise, fall, count);
      transform().position({at.x, at.y, 0});
    }
  }
  // A server alone shows nothing: once the toss is over a drop has nothing to do
  // each frame (its decay runs apart, and goes on).
  if (!client_ && (count >= 1 || IsNotMoving())) Sleep();
}

void ItemDrop::DecayStep() {
  decayTime -= 1;
  if (!isServer()) return;
  // With a decayTime of 900 and an attributionTime of 870 the reservation lapses at step 31, when
  // 869 remain; with both at 900 it lapses at the first step.
  if (playerAttribution != 0u && decayTime < attributionTime && !onlyToOwner) playerAttribution = 0;
  // At or below zero: a time that is no whole number of seconds ends too.
  if (decayTime > 0) return;
  world().Get<engine::NetworkServer>().Destroy(sceneObject());
}

void ItemDrop::Fields(engine::FieldVisitor& visitor) {
  engine::NetworkBehaviour::Fields(visitor);
  visitor.Field("itemCollider", itemCollider);
  visitor.Field("label", label);
  visitor.Field("highlightShaderGreen", highlightShaderGreen);
  visitor.Field("highlightShaderBlue", highlightShaderBlue);
  visitor.Field("highlightShaderPurple", highlightShaderPurple);
  visitor.Field("itemSprite", itemSprite);
  visitor.Field("itemSpriteOver", itemSpriteOver);
  visitor.Field("decayTime", decayTime);
  visitor.Field("attributionTime", attributionTime);
  visitor.Field("decayActivated", decayActivated);
  visitor.Field("speed", speed);
}

}  // namespace kv
