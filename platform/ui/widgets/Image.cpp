/*
 * Draws a sprite, or a flat colour, as one quad, a grid of nine, a cut-off part or a polygon
 * around the centre. Populate picks the path from the image type and hands each the same tinted
 * colour. Sizes and borders come from the sprite metrics, and a missing sprite or missing metrics
 * count as size zero, which the drawing paths treat as "use the whole rectangle". DetectChanges
 * asks for a new layout when the sprite changes, because the preferred size depends on it.
 */
#include "ui/widgets/Image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/assets/Fields.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Log.h"
#include "ui/DrawContext.h"
#include "ui/UiSystem.h"

namespace ui {
namespace {

using engine::Rect;
using engine::Vector2;

// The largest rectangle of the sprite's shape centred in `local`.
Rect FitAspect(const Rect& local, Vector2 sprite) {
  // Written as "not greater than zero" so that NaN is caught as well as zero, before the
  // divisions.
  if (!(sprite.x > 0) || !(sprite.y > 0) || !(local.width > 0) || !(local.height > 0)) return local;
  // The smaller scale wins so that both sides fit: a 100 by 50 sprite in a 200 by 200 rectangle
  // gets min(2, 4) = 2, becomes 200 by 100 and sits 50 above the bottom.
  float scale = std::min(local.width / sprite.x, local.height / sprite.y);
  Vector2 size = sprite * scale;
  return {local.x + (local.width - size.x) / 2, local.y + (local.height - size.y) / 2, size.x, size.y};
}

}  // namespace

Vector2 Image::SpriteSize() const {
  SpriteMetrics* metrics = ui().spriteMetrics();
  return sprite && metrics ? metrics->Size(*sprite) : Vector2{};
}

void Image::SetNativeSize() {
  if (RectTransform* rect = rectTransform()) rect->sizeDelta(SpriteSize());
}

float Image::PreferredSize(Axis axis) {
  Vector2 size = SpriteSize();
  return axis == Axis::Horizontal ? size.x : size.y;
}

void Image::Populate(DrawContext& context, const Rect& local) {
  engine::Color32 color = context.Color(drawnColor());
  DrawTexture texture{sprite, {}};
  if (type == ImageType::Sliced) {
    Sliced(context, local, color);
  } else if (type == ImageType::Filled) {
    Filled(context, local, color);
  } else {
    context.Quad(texture, preserveAspect ? FitAspect(local, SpriteSize()) : local, {}, color);
  }
}

void Image::Sliced(DrawContext& context, const Rect& local, engine::Color32 color) {
  DrawTexture texture{sprite, {}};
  SpriteMetrics* metrics = ui().spriteMetrics();
  Vector2 size = SpriteSize();
  SpriteBorder border = sprite && metrics ? metrics->Border(*sprite) : SpriteBorder{};
  // Without a size the texture coordinates below would divide by zero, so one plain quad is drawn.
  if (!(size.x > 0) || !(size.y > 0)) {
    context.Quad(texture, local, {}, color);
    return;
  }
  // Borders wider than the rectangle shrink together.
  float across = border.left + border.right, down = border.bottom + border.top;
  // Borders of 30 and 30 in a width of 40 scale by 40/60 to 20 each, and the middle column is left
  // with no width.
  float shrinkX = across > local.width && across > 0 ? local.width / across : 1;
  float shrinkY = down > local.height && down > 0 ? local.height / down : 1;
  float xs[] = {local.x, local.x + border.left * shrinkX, local.xMax() - border.right * shrinkX, local.xMax()};
  float ys[] = {local.y, local.y + border.bottom * shrinkY, local.yMax() - border.top * shrinkY, local.yMax()};
  // Taken from the unshrunk borders: a squeezed border still shows its whole part of the sprite.
  float us[] = {0, border.left / size.x, 1 - border.right / size.x, 1};
  float vs[] = {0, border.bottom / size.y, 1 - border.top / size.y, 1};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) {
      if (row == 1 && column == 1 && !fillCenter) continue;
      context.Quad(texture, {xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]},
                   {us[column], vs[row], us[column + 1], vs[row + 1]}, color);
    }
}

void Image::Filled(DrawContext& context, const Rect& local, engine::Color32 color) {
  // Infinity counts as bad too, so it shows nothing and is not clamped to a full image.
  bool bad = !std::isfinite(fillAmount);
  if (badFill_.First(bad))
    engine::Log::Error("the image \"{}\" has a fill amount that is not a number; it shows nothing", name());
  float amount = bad ? 0.0f : engine::Mathf::Clamp01(fillAmount);
  if (amount <= 0) return;
  DrawTexture texture{sprite, {}};
  if (fillMethod == FillMethod::Radial360) {
    Radial(context, local, amount, color);
    return;
  }
  Rect part = local;
  UvRect uv;
  // For straight fills, any origin other than 1 means left or bottom.
  bool fromEnd = fillOrigin == 1;
  if (fillMethod == FillMethod::Horizontal) {
    // Rectangle and texture are cut by the same share, so the picture is uncovered and not
    // squeezed. With width 200 and amount 0.25 from the right, the part is 50 wide at the right
    // edge and shows 0.75 to 1 of the texture.
    part.width = local.width * amount;
    if (fromEnd) part.x = local.xMax() - part.width;
    uv.left = fromEnd ? 1 - amount : 0;
    uv.right = fromEnd ? 1 : amount;
  } else {
    part.height = local.height * amount;
    if (fromEnd) part.y = local.yMax() - part.height;
    uv.bottom = fromEnd ? 1 - amount : 0;
    uv.top = fromEnd ? 1 : amount;
  }
  context.Quad(texture, part, uv, color);
}

void Image::Radial(DrawContext& context, const Rect& local, float amount, engine::Color32 color) {
  DrawTexture texture{sprite, {}};
  if (amount >= 1) {
    context.Quad(texture, local, {}, color);
    return;
  }
  Vector2 centre = local.center();
  float hw = local.width / 2, hh = local.height / 2;
  // Where a ray from the centre at the angle (degrees, counter-clockwise from the
  // right) leaves the rectangle.
  auto edge = [&](float degrees) {
    float r = degrees * engine::Mathf::Deg2Rad;
    float dx = std::cos(r), dy = std::sin(r);
    // The nearer side stops the ray. A ray almost parallel to an axis gets infinity for the sides
    // it never meets, so the other pair decides.
    float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : INFINITY,
                       std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : INFINITY);
    return Vector2{centre.x + dx * t, centre.y + dy * t};
  };
  constexpr float kOrigins[] = {270, 0, 90, 180};  // bottom, right, top, left
  float start = kOrigins[std::clamp(fillOrigin, 0, 3)];
  float sweep = amount * 360;
  float direction = fillClockwise ? -1.0f : 1.0f;
  // The angle from the centre to the top right corner; the other three mirror it. A square gives
  // 45, 135, 225 and 315.
  float cornerAngle = std::atan2(hh, hw) * engine::Mathf::Rad2Deg;
  std::array<float, 4> corners{cornerAngle, 180 - cornerAngle, 180 + cornerAngle, 360 - cornerAngle};
  // The corners the sweep passes, by how far along it they lie.
  std::array<float, 4> passed{};
  std::size_t count = 0;
  for (float corner : corners) {
    // The difference stays above -360, so adding 720 keeps fmod's result from being negative.
    // Starting at 270 and going clockwise, the corner at 225 gives 45 + 720 = 765, which is 45
    // degrees along.
    float along = std::fmod(direction * (corner - start) + 720.0f, 360.0f);
    if (along > 0 && along < sweep) passed[count++] = along;
  }
  // The corners are listed by angle, not by the order the sweep meets them, and the outline would
  // cross itself unsorted.
  std::sort(passed.begin(), passed.begin() + static_cast<std::ptrdiff_t>(count));
  // Room for the centre, the start, four corners and the end. A clockwise quarter of a square from
  // the bottom uses four: centre, bottom middle, bottom left corner, left middle.
  std::array<Vector2, 7> points;
  std::size_t n = 0;
  points[n++] = centre;
  points[n++] = edge(start);
  for (std::size_t i = 0; i < count; ++i) points[n++] = edge(start + direction * passed[i]);
  points[n++] = edge(start + direction * sweep);
  context.Polygon(texture, std::span(points.data(), n), local, color);
}

void Image::DetectChanges() {
  if (sprite == seenSprite_) return;
  seenSprite_ = sprite;
  if (RectTransform* rect = rectTransform()) ui().MarkLayoutForRebuild(*rect);
}

void Image::Fields(engine::FieldVisitor& visitor) {
  Graphic::Fields(visitor);
  visitor.Field("sprite", sprite);
  visitor.Field("imageType", type);  // "type" names the component in a template
  visitor.Field("preserveAspect", preserveAspect);
  visitor.Field("fillCenter", fillCenter);
  visitor.Field("fillMethod", fillMethod);
  visitor.Field("fillAmount", fillAmount);
  visitor.Field("fillClockwise", fillClockwise);
  visitor.Field("fillOrigin", fillOrigin);
}

}  // namespace ui
