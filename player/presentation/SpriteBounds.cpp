/*
 * Works out a sprite's world rectangle from its sheet geometry, and reads the image file's header
 * for the pixel size when the geometry has no width. Pixels become world units through
 * pixelsPerUnit and the transform's scale, and the pivot then places the rectangle around the
 * transform's position.
 */
#include "player/presentation/SpriteBounds.h"

#include <cmath>
#include <fstream>
#include <map>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/math/Vector2.h"
#include "engine/presentation/SpriteRenderer.h"
#include "engine/scene/Transform.h"
#include "render/sprites/SpriteSheet.h"
#include "services/http/PngHeader.h"

namespace kv {
namespace {

// Larger images are no sprites of this game.
constexpr std::uint32_t kMaxSide = 16384;

// An image's size in pixels, read once from its header; zero when unreadable.
engine::Vector2 ImageSize(const std::string& file) {
  // Failures are kept too, as a zero size, so an unreadable file is tried only once per run.
  static std::map<std::string, engine::Vector2> sizes;
  if (const auto found = sizes.find(file); found != sizes.end()) return found->second;
  std::string header(33, '\0');
  std::ifstream in(engine::Resources::root() / file, std::ios::binary);
  in.read(header.data(), static_cast<std::streamsize>(header.size()));
  // Cut to the bytes really read: a missing file leaves an empty header, not 33 zero bytes.
  header.resize(static_cast<std::size_t>(in.gcount()));
  engine::Vector2 size;
  if (const auto png = engine::PngHeader::Read(header, kMaxSide))
    size = {static_cast<float>(png->width), static_cast<float>(png->height)};
  return sizes[file] = size;
}

}  // namespace

std::optional<engine::Bounds> SpriteBounds(const engine::SpriteRenderer& renderer) {
  if (!renderer.sprite) return std::nullopt;
  const engine::SpriteGeometry geometry = engine::SpriteSheet::GeometryOf(*renderer.sprite);
  engine::Vector2 pixels{static_cast<float>(geometry.width), static_cast<float>(geometry.height)};
  if (geometry.width == 0) pixels = ImageSize(*geometry.file);
  // Written as a negated comparison so that a NaN pixelsPerUnit is turned away along with zero and
  // negatives.
  if (pixels.x <= 0 || pixels.y <= 0 || !(geometry.pixelsPerUnit > 0)) return std::nullopt;
  const engine::Transform& transform = renderer.transform();
  const engine::Vector3 scale = transform.lossyScale();
  // A mirrored sprite has a negative scale; without fabs its min would lie beyond its max.
  const float width = pixels.x / geometry.pixelsPerUnit * std::fabs(scale.x);
  const float height = pixels.y / geometry.pixelsPerUnit * std::fabs(scale.y);
  const engine::Vector3 at = transform.position();
  // 64 pixels at 32 per unit and scale 1 are 2 units wide; with pivot 0.5 at x = 10 they span 9 to
  // 11.
  const engine::Vector3 min{at.x - geometry.pivot.x * width, at.y - geometry.pivot.y * height, at.z};
  return engine::Bounds::FromMinMax(min, {min.x + width, min.y + height, at.z});
}

}  // namespace kv
