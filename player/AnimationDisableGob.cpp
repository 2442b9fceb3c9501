/*
 * Switches its own scene object on and off through the active flag, so the same object can be
 * shown again and again.
 */
#include "player/AnimationDisableGob.h"

#include "engine/assets/Fields.h"
#include "engine/scene/SceneObject.h"

namespace kv {

void AnimationDisableGob::AnimationStart() {
  sceneObject().SetActive(true);
  if (animator) animator->SetTrigger("start");
}

void AnimationDisableGob::DisableGob() { sceneObject().SetActive(false); }

void AnimationDisableGob::Fields(engine::FieldVisitor& visitor) { visitor.Field("animator", animator); }

}  // namespace kv
