/*
 * Composes one frame from bottom to top: the scene through its cameras first, then the UI list
 * over it, with the list's world part placed by a single camera's view.
 */
#include "render/scene/FrameRenderer.h"

#include "engine/scene/SceneObject.h"
#include "render/camera/Camera.h"
#include "render/scene/ViewTransform.h"

namespace engine {

FrameRenderer::FrameRenderer(SDL_Renderer* renderer, std::filesystem::path fonts)
    : context_(renderer),
      fonts_(std::move(fonts)),
      atlas_(renderer, fonts_),
      texts_(fonts_, atlas_, context_.screen()),
      scene_(context_, &texts_),
      interface_(context_, fonts_, atlas_),
      sprites_(context_) {}

void FrameRenderer::Draw(const World& world, const ui::DrawList* interface) {
  scene_.Draw(world);
  texts_.Sweep();
  if (!interface) return;
  // These are the cameras scene_.Draw has just collected, in drawing order; the first match wins,
  // and without one the world layers are skipped.
  for (const Camera* camera : scene_.cameras()) {
    if (camera->targetTexture || !camera->sceneObject().CompareTag("MainCamera")) continue;
    ViewTransform view = ViewTransform::Of(*camera);
    interface_.Draw(*interface, ui::LayerSpace::World, &view);
    break;
  }
  interface_.Draw(*interface, ui::LayerSpace::Screen);
}

}  // namespace engine
