/*
 * Cuts an image into frame sprites and answers where each sprite lies in its image. OnLoaded
 * checks the sheet's fields, turns grid cells into frames, makes a sprite per frame and enters
 * them in one map shared by all sheets. GeometryOf reads that map, so it needs just the sprite.
 * Entries point to the sheet and into its frames, so the sheet takes them out before it goes.
 */
#include "render/sprites/SpriteSheet.h"

#include <cmath>
#include <stdexcept>
#include <unordered_map>

#include "engine/assets/Fields.h"
#include "engine/assets/Resources.h"

namespace engine {
namespace {

struct Placement {
  const SpriteSheet* sheet;
  const SpriteFrame* frame;  // none: the whole image
};

// Sheets are few and live as long as the resources: a plain map from each sprite
// they describe is all the renderer needs.
std::unordered_map<const Sprite*, Placement>& Placements() {
  static std::unordered_map<const Sprite*, Placement> placements;
  return placements;
}

}  // namespace

void SpriteBorders::Fields(FieldVisitor& visitor) {
  visitor.Field("left", left);
  visitor.Field("bottom", bottom);
  visitor.Field("right", right);
  visitor.Field("top", top);
}

void SpriteFrame::Fields(FieldVisitor& visitor) {
  visitor.Field("name", name);
  visitor.Field("x", x);
  visitor.Field("y", y);
  visitor.Field("width", width);
  visitor.Field("height", height);
  visitor.Field("pivot", pivot);
  visitor.Field("border", border);
}

SpriteSheet::~SpriteSheet() { Forget(); }

// Must run while sprites_ still holds the sprites, as their addresses are the keys.
void SpriteSheet::Forget() {
  auto& placements = Placements();
  for (const auto& sprite : sprites_) placements.erase(sprite.get());
  auto found = placements.find(image);
  // A sheet loaded later for the same image takes over this entry; it must then stay for that
  // sheet.
  if (found != placements.end() && found->second.sheet == this) placements.erase(found);
}

void SpriteSheet::Fields(FieldVisitor& visitor) {
  visitor.Field("image", image);
  visitor.Field("pixelsPerUnit", pixelsPerUnit);
  visitor.Field("pivot", pivot);
  visitor.Field("border", border);
  visitor.Field("cellWidth", cellWidth);
  visitor.Field("cellHeight", cellHeight);
  visitor.Field("columns", columns);
  visitor.Field("cellCount", cellCount);
  visitor.Field("frames", frames);
}

void SpriteSheet::OnLoaded() {
  if (!image) throw std::invalid_argument("image: a sprite sheet needs its image");
  if (!std::isfinite(pixelsPerUnit) || pixelsPerUnit <= 0)
    throw std::invalid_argument("pixelsPerUnit: expected a number above 0");
  if (cellCount > 0) {
    if (cellWidth <= 0 || cellHeight <= 0 || columns <= 0 || cellCount > 4096)
      throw std::invalid_argument("cellCount: cells need a width, a height and columns above 0 (and at most 4096)");
    // Cells are added after the listed frames, row by row: with 4 columns of 16 by 16 cells, cell
    // 5 lies at x = 5 % 4 * 16 = 16, y = 5 / 4 * 16 = 16.
    for (int i = 0; i < cellCount; ++i)
      frames.push_back({image->name() + "_" + std::to_string(i), i % columns * cellWidth, i / columns * cellHeight,
                        cellWidth, cellHeight, pivot, border});
  }
  for (std::size_t i = 0; i < frames.size(); ++i)
    if (frames[i].width <= 0 || frames[i].height <= 0 || frames[i].x < 0 || frames[i].y < 0 ||
        !frames[i].pivot.IsFinite())
      throw std::invalid_argument("frames[" + std::to_string(i) + "]: a frame needs a place and a size above 0");
  // The checks have passed, and the old sprites' entries go before clear() frees the sprites.
  Forget();
  sprites_.clear();
  auto& placements = Placements();
  placements[image] = {this, nullptr};
  for (const SpriteFrame& frame : frames) {
    auto sprite = std::make_unique<Sprite>();
    Resources::Describe(*sprite, frame.name, path() + "/" + frame.name);
    Resources::SetFile(*sprite, image->file());
    // The address of a frame is kept, so frames must not grow or shrink from here on.
    placements[sprite.get()] = {this, &frame};
    sprites_.push_back(std::move(sprite));
  }
}

// Searches in frame order, so the first of several frames with the same name is found.
const Sprite* SpriteSheet::Frame(std::string_view name) const {
  for (const auto& sprite : sprites_)
    if (sprite->name() == name) return sprite.get();
  return nullptr;
}

SpriteGeometry SpriteSheet::GeometryOf(const Sprite& sprite) {
  SpriteGeometry geometry;
  geometry.file = &sprite.file();
  auto found = Placements().find(&sprite);
  if (found == Placements().end()) return geometry;
  const SpriteSheet& sheet = *found->second.sheet;
  geometry.pixelsPerUnit = sheet.pixelsPerUnit;
  geometry.pivot = sheet.pivot;
  geometry.border = sheet.border;
  // A frame brings its own place, pivot and border, while the scale stays the sheet's.
  if (const SpriteFrame* frame = found->second.frame) {
    geometry.x = frame->x;
    geometry.y = frame->y;
    geometry.width = frame->width;
    geometry.height = frame->height;
    geometry.pivot = frame->pivot;
    geometry.border = frame->border;
  }
  return geometry;
}

}  // namespace engine
