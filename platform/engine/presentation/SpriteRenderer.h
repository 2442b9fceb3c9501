#pragma once

#include <string>

#include "engine/assets/Asset.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/presentation/Material.h"

namespace engine {

// Draws a sprite at its object's transform, tinted by its colour; the front-end
// reads it. Sorting layer, then sorting order, decide what is drawn over what.
class SpriteRenderer : public Component {
 public:
  // The sprite and its order side by side: paper-doll layers write both every frame.
  const Sprite* sprite = nullptr;
  int sortingOrder = 0;
  Color color = Color::white();
  bool flipX = false;
  std::string sortingLayerName = "Default";
  Material material;

  void Fields(FieldVisitor& visitor) override;
};

}  // namespace engine
