/*
 * Fills the type registry for the drawing layer: components, the drawables beneath Drawable, and
 * assets. Each call ties a type and its base to a text name, which is a separate literal, so
 * renaming a class does not rename its entry. Component and Asset serve as bases but are not
 * registered here.
 */
#include "render/RenderTypes.h"

#include "engine/assets/Reflection.h"
#include "render/animation/AnimationClip.h"
#include "render/animation/AnimatorController.h"
#include "render/animation/SpriteAnimator.h"
#include "render/camera/Camera.h"
#include "render/camera/RenderTexture.h"
#include "render/drawables/CircleDrawable.h"
#include "render/drawables/Light2D.h"
#include "render/drawables/LineRenderer.h"
#include "render/drawables/ParticleEmitter.h"
#include "render/sorting/SortingGroup.h"
#include "render/sprites/SpriteSheet.h"

namespace engine {

void RegisterRenderTypes() {
  Types::Register<Camera, Component>("Camera");
  Types::Register<SortingGroup, Component>("SortingGroup");
  // Goes in ahead of the four drawables that name it as their base.
  Types::Register<Drawable, Component>("Drawable");
  Types::Register<LineRenderer, Drawable>("LineRenderer");
  Types::Register<CircleDrawable, Drawable>("CircleDrawable");
  Types::Register<Light2D, Drawable>("Light2D");
  Types::Register<ParticleEmitter, Drawable>("ParticleEmitter");
  Types::Register<RenderTexture, Asset>("RenderTexture");
  Types::Register<SpriteSheet, Asset>("SpriteSheet");
  Types::Register<AnimationClip, Asset>("AnimationClip");
  Types::Register<AnimatorController, Asset>("AnimatorController");
  Types::Register<SpriteAnimator, Component>("SpriteAnimator");
}

}  // namespace engine
