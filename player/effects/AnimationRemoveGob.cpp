/*
 * Destroys the component's own scene object through the world it lives in.
 */
#include "player/effects/AnimationRemoveGob.h"

#include "engine/scene/World.h"

namespace kv {

void AnimationRemoveGob::RemoveGob() { world().Destroy(sceneObject()); }

}  // namespace kv
