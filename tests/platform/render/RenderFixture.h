#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/EngineTypes.h"
#include "engine/assets/Resources.h"
#include "engine/presentation/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "render/RenderTypes.h"
#include "render/camera/Camera.h"
#include "render/scene/RenderContext.h"
#include "render/scene/SceneRenderer.h"
#include "render/sprites/SpriteSheet.h"
#include "render/textures/TextureCache.h"

namespace engine {
std::ostream& operator<<(std::ostream& out, Color32 c);
}  // namespace engine

namespace engine::test {

// A world drawn by the software renderer into a 160 by 160 surface, through a
// camera at the origin that sees 10 units from top to bottom: 16 pixels a unit,
// the origin at pixel (80, 80). Images are made into a resources folder of its own.
class RenderFixture : public ::testing::Test {
 protected:
  static constexpr int kSide = 160;
  static constexpr Color32 kBackground{0, 0, 0, 255};

  void SetUp() override {
    RegisterEngineTypes();
    RegisterRenderTypes();
    folder_ = std::filesystem::temp_directory_path() /
              ("kv-render-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_ / "Sprites");
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888));
    renderer_ = SDL_CreateSoftwareRenderer(surface_.get());
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    context_ = std::make_unique<RenderContext>(renderer_);
    cameraObject_ = &world_.CreateObject("Camera");
    camera_ = &cameraObject_->AddComponent<Camera>();
    camera_->backgroundColor = Color::black();
  }

  void TearDown() override {
    world_.DestroyImmediate(*cameraObject_);
    context_.reset();
    SDL_DestroyRenderer(renderer_);
    Resources::SetRoot({});
    std::filesystem::remove_all(folder_);
  }

  // A PNG of one colour (or of the colours the painter gives each pixel).
  template <class Painter>
  void MakeImage(const std::string& path, int width, int height, Painter paint) {
    SurfacePtr image(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    auto* pixels = static_cast<Uint32*>(image->pixels);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        Color32 c = paint(x, y);
        pixels[y * image->pitch / 4 + x] = Uint32{c.a} << 24 | Uint32{c.r} << 16 | Uint32{c.g} << 8 | c.b;
      }
    ASSERT_EQ(IMG_SavePNG(image.get(), (folder_ / (path + ".png")).string().c_str()), 0);
  }
  void MakeImage(const std::string& path, int width, int height, Color32 colour) {
    MakeImage(path, width, height, [colour](int, int) { return colour; });
  }
  void WriteFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories((folder_ / path).parent_path());
    std::ofstream(folder_ / path) << text;
  }
  // Call after the files are made.
  void UseResources() { Resources::SetRoot(folder_); }

  // A sprite of the image made as "Sprites/<image>"; a 16 by 16 image is one
  // unit wide at the default 16 pixels per unit.
  SpriteRenderer& Place(const std::string& image, Vector3 at, int order = 0) {
    SceneObject& object = world_.CreateObject(image);
    object.transform().position(at);
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.sprite = Resources::Load<Sprite>("Sprites/" + image);
    renderer.sortingOrder = order;
    return renderer;
  }

  void Draw(SceneRenderer& scene) {
    scene.Draw(world_);
    SDL_RenderFlush(renderer_);
  }
  void Draw() {
    SceneRenderer scene(*context_);
    Draw(scene);
  }
  Color32 Pixel(int x, int y) const {
    Uint32 p = static_cast<const Uint32*>(surface_->pixels)[y * surface_->pitch / 4 + x];
    return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p),
            static_cast<std::uint8_t>(p >> 24)};
  }
  // The box around the pixels the test looks for, and how many there are.
  struct Ink {
    int left = kSide, top = kSide, right = -1, bottom = -1, count = 0;
  };
  template <class Wanted>
  Ink FindInk(Wanted wanted) const {
    Ink ink;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        if (wanted(Pixel(x, y)))
          ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x), std::max(ink.bottom, y), ink.count + 1};
    return ink;
  }
  static bool Near(Color32 a, Color32 b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
  }

  World world_{"render"};
  std::filesystem::path folder_;
  SurfacePtr surface_;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<RenderContext> context_;
  SceneObject* cameraObject_ = nullptr;
  Camera* camera_ = nullptr;
};

}  // namespace engine::test

namespace engine {
inline std::ostream& operator<<(std::ostream& out, Color32 c) {
  return out << "(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ", " << int{c.a} << ")";
}
}  // namespace engine
