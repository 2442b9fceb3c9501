#include "render/scene/FrameRenderer.h"

namespace engine {

FrameRenderer::FrameRenderer(SDL_Renderer* renderer, std::filesystem::path fonts)
    : context_(renderer),
      fonts_(std::move(fonts)),
      atlas_(renderer, fonts_),
      texts_(renderer, fonts_, atlas_),
      scene_(context_, &texts_) {}

void FrameRenderer::Draw(const World& world) {
  scene_.Draw(world);
  texts_.Sweep();
}

}  // namespace engine
