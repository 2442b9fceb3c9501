#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/items/Item.h"
#include "engine/math/Vector2.h"
#include "engine/presentation/Material.h"
#include "engine/scene/Object.h"
#include "net/NetworkBehaviour.h"
#include "net/SyncVar.h"

namespace engine {
class CircleCollider2D;
class NetworkClient;
class SpriteRenderer;
}  // namespace engine

namespace kv {

class Entity;
class GroundDecay;
class ScriptableItem;
class UIItemName;

// An item lying on the ground: a pile of one item, tossed in a short arc to its
// resting point, perhaps reserved for one player for a while, and gone after a
// time when decay is on. The object is named after the item's definition; the
// object template carries the name to every client. Only the server destroys it.
class ItemDrop : public engine::NetworkBehaviour {
  engine::SyncVarLevel<ItemDrop, engine::NetworkBehaviour> syncVarLevel{this};

 public:
  // Resolved from the object's name when the drop starts, on every side.
  const ScriptableItem* data = nullptr;
  // The definition the object's name gives, resolved once; none for a name of no item.
  const ScriptableItem* Definition();
  // Server only.
  std::uint8_t linked = 0;
  std::uint8_t mode = 0;

  // --- Synchronised, dirty bits 1, 2 and 4 in this order ---
  engine::SyncVar<std::int32_t> amount{this, 0};
  // Where the toss lands and the drop rests.
  engine::SyncVar<engine::Vector2> endingPoint{this};
  // Network id of the only player who may take the drop; 0 for anyone.
  engine::SyncVar<std::uint32_t> playerAttribution{this, 0};
  // After them (bits 8, 16 and 32): the item's grade, dye and enchantment, so
  // that every client shows the same drop.
  engine::SyncVar<std::uint8_t> rarety{this, 0};
  engine::SyncVar<std::int32_t> dye{this, 0};
  engine::SyncVar<std::int32_t> enchant{this, 0};

  // A GUID text given by the spawners; server only.
  std::string uniqueId;
  bool isMarked = false;
  // The reservation never lapses; server only.
  bool onlyToOwner = false;
  engine::Ref<engine::CircleCollider2D> itemCollider;
  engine::Ref<UIItemName> label;
  // The item sprite's look for grades 1, 2 and 3.
  engine::Material highlightShaderGreen;
  engine::Material highlightShaderBlue;
  engine::Material highlightShaderPurple;
  engine::Ref<engine::SpriteRenderer> itemSprite;
  engine::Ref<engine::SpriteRenderer> itemSpriteOver;
  engine::Vector2 startingPoint;
  engine::Vector2 controlPoint;
  // Progress along the toss, 0 to 1.
  float count = 0;
  // Seconds left; a reservation lapses once fewer than attributionTime remain.
  float decayTime = 900;
  float attributionTime = 900;
  bool decayActivated = false;
  // Toss progress per second.
  float speed = 2;

  // The drop rests at its landing point.
  bool IsNotMoving() const;
  // The closest distance between the entity's collider and the drop's; none
  // when one of them has none.
  std::optional<float> ReachFrom(const Entity& entity) const;
  // Gives the drop the item: its name, grade, binding, dye, enchantment and mode
  // (a companion's own data stays behind). Server, before the spawn.
  void Describe(const Item& item);
  // The item the drop gives back when picked up; needs the definition.
  Item DroppedItem() const;

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  friend class GroundDecay;
  // One second of decay; the world's GroundDecay calls it.
  void DecayStep();
  // A host's or a client's world, where the reservation shows; none on a server alone.
  engine::NetworkClient* client_ = nullptr;
};

}  // namespace kv
