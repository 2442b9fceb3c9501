#pragma once

#include <map>
#include <string>
#include <utility>

#include "engine/math/Color.h"
#include "render/textures/TextureCache.h"

namespace engine {

// Recoloured copies of images, made on the CPU once and kept, for the material
// effects a shader would do: the hue shift of pets and mounts, and the white
// silhouette that the mask colour is laid over a sprite with.
class SpriteVariants {
 public:
  explicit SpriteVariants(TextureCache& textures) : textures_(textures) {}

  // The image with its hues turned by the shift in degrees, rounded to a whole
  // degree; a shift of 0 (or one that is not a number) is the image itself.
  const TextureInfo& HueShifted(const std::string& file, float degrees);
  // White wherever the image is, with its alpha.
  const TextureInfo& Silhouette(const std::string& file);
  std::size_t size() const { return variants_.size(); }

  static Color32 ShiftHue(Color32 pixel, int degrees);
  // Whole degrees from 0 to 359.
  static int WholeDegrees(float degrees);

 private:
  static constexpr int kSilhouette = -1;
  template <class Recolour>
  const TextureInfo& Variant(const std::string& file, int key, Recolour recolour);

  TextureCache& textures_;
  std::map<std::pair<std::string, int>, std::pair<TexturePtr, TextureInfo>> variants_;
};

}  // namespace engine
