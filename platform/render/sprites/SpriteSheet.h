#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/math/Vector2.h"

namespace engine {

// Nine-slice borders in pixels from each edge of a sprite's frame.
struct SpriteBorders {
  int left = 0;
  int bottom = 0;
  int right = 0;
  int top = 0;
  void Fields(FieldVisitor& visitor);
};

struct SpriteFrame {
  std::string name;
  int x = 0;  // from the image's top-left corner, in pixels
  int y = 0;
  int width = 0;
  int height = 0;
  Vector2 pivot{0.5f, 0.5f};  // share of the frame from its bottom-left corner
  SpriteBorders border;
  void Fields(FieldVisitor& visitor);
};

// Where a sprite lies in its image and how it sits on its object. A width of 0
// is the whole image.
struct SpriteGeometry {
  const std::string* file = nullptr;  // the image's, as long as the sprite lives
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  Vector2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 16;
  SpriteBorders border;
};

// An image cut into named frames, each a sprite of its own, with the scale and
// pivot the image's sprites are drawn with. Frames are listed, or cut from a grid
// of cells (named after the image plus "_" and the cell's number, row by row).
// An image without a sheet is one sprite at 16 pixels per unit, pivot centred.
class SpriteSheet final : public Asset {
 public:
  const Sprite* image = nullptr;
  float pixelsPerUnit = 16;
  Vector2 pivot{0.5f, 0.5f};
  SpriteBorders border;  // of the whole image, and of the cells cut from it
  int cellWidth = 0;
  int cellHeight = 0;
  int columns = 0;
  int cellCount = 0;
  std::vector<SpriteFrame> frames;

  SpriteSheet() = default;
  ~SpriteSheet() override;

  void Fields(FieldVisitor& visitor) override;
  void OnLoaded() override;

  // The frame's sprite, or none.
  const Sprite* Frame(std::string_view name) const;
  const std::vector<std::unique_ptr<Sprite>>& frameSprites() const { return sprites_; }

  static SpriteGeometry GeometryOf(const Sprite& sprite);

 private:
  void Forget();
  std::vector<std::unique_ptr<Sprite>> sprites_;
};

}  // namespace engine
