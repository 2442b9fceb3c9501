#include "platform/engine/EngineTypes.h"

#include "platform/engine/Animator.h"
#include "platform/engine/Asset.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Template.h"
#include "platform/engine/TextLabel.h"

namespace engine {

void Asset::Fields(FieldVisitor&) {}

void RegisterEngineTypes() {
  Types::Register<Object>("Object");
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
