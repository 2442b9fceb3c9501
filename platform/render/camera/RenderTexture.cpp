/*
 * Names a render texture's size fields for the visitor and rejects sizes out of range once loaded.
 */
#include "render/camera/RenderTexture.h"

#include <stdexcept>

#include "engine/assets/Fields.h"

namespace engine {
namespace {
constexpr int kMaxSide = 4096;
}  // namespace

void RenderTexture::Fields(FieldVisitor& visitor) {
  visitor.Field("width", width);
  visitor.Field("height", height);
}

void RenderTexture::OnLoaded() {
  // Both limits are allowed; the message spells out kMaxSide, so change them together.
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
    throw std::invalid_argument("width and height: expected 1 to 4096 pixels");
}

}  // namespace engine
