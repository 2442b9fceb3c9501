#include "core/entity/AggroArea.h"

#include "core/entity/Entity.h"
#include "engine/assets/Fields.h"
#include "physics/Collider2D.h"

namespace kv {

void AggroArea::Contact(engine::Collider2D& other) {
  Entity* entity = other.GetComponentInParent<Entity>();
  if (!entity) return;
  if (!owner) owner = GetComponentInParent<Entity>();
  Entity* self = owner.get();
  // Its own body, an administrator hidden on purpose and what is going away are ignored.
  if (self && entity != self && !entity->m_AdminHide && !entity->isDestroying()) self->OnAggro(entity);
}

void AggroArea::Fields(engine::FieldVisitor& visitor) { visitor.Field("owner", owner); }

}  // namespace kv
