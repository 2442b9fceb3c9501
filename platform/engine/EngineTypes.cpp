/*
 * Enters the engine's own types in the type registry with their base types, and gives assets a
 * default field description that is empty.
 */
#include "engine/EngineTypes.h"

#include "engine/presentation/Animator.h"
#include "engine/assets/Asset.h"
#include "engine/presentation/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/assets/Reflection.h"
#include "engine/scene/Scene.h"
#include "engine/presentation/SpriteRenderer.h"
#include "engine/assets/Template.h"
#include "engine/presentation/TextLabel.h"

namespace engine {

// Sprite and AudioClip add no fields and rely on this.
void Asset::Fields(FieldVisitor&) {}

void RegisterEngineTypes() {
  Types::Register<Object>("Object");
  // Each base is registered before the types that name it.
  Types::Register<Component, Object>("Component");
  Types::Register<Asset, Object>("Asset");
  Types::Register<Template, Asset>("Template");
  Types::Register<Scene, Asset>("Scene");
  Types::Register<Animator, Component>("Animator");
  Types::Register<AudioSource, Component>("AudioSource");
  Types::Register<SpriteRenderer, Component>("SpriteRenderer");
  Types::Register<TextLabel, Component>("TextLabel");
}

}  // namespace engine
