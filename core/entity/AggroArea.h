#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace kv {

class Entity;

// A trigger collider below a living thing that hands every living thing entering
// or staying in it to its owner's OnAggro; each kind decides what to do. Runs
// wherever the physics contacts run.
class AggroArea : public engine::Component {
 public:
  // Found on the first contact when not set: the entity on this object or its nearest ancestor.
  engine::Ref<Entity> owner;

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void OnTriggerEnter2D(engine::Collider2D& other) override { Contact(other); }
  void OnTriggerStay2D(engine::Collider2D& other) override { Contact(other); }

 private:
  void Contact(engine::Collider2D& other);
};

}  // namespace kv
