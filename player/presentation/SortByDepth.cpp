/*
 * Turns the object's height in the world into a draw order on each Update, and writes that one
 * number to whichever of the sprite renderer and the sorting group is present.
 */
#include "player/presentation/SortByDepth.h"

#include "core/tables/WholeNumber.h"
#include "engine/assets/Fields.h"
#include "engine/presentation/SpriteRenderer.h"
#include "engine/scene/Transform.h"
#include "render/sorting/SortingGroup.h"

namespace kv {

// With offset 0 and precision 100, y = 1.5 gives -150 and y = -2 gives 200; y = 0.125 gives -12.5,
// which rounds to -12.
int SortByDepth::SortingOrder(float y, int offset, int precision) {
  // Single precision, as the position is.
  const float scaled = (y + static_cast<float>(offset)) * static_cast<float>(precision);
  // Halves to even round alike either side of 0: negating first cannot overflow.
  return WholeNumber::RoundHalfToEven<int>(-static_cast<double>(scaled));
}

void SortByDepth::Update() {
  const int order = SortingOrder(transform().position().y, offset, precision);
  if (engine::SpriteRenderer* sprite = renderer.get()) sprite->sortingOrder = order;
  if (engine::SortingGroup* group = sortingGroup.get()) group->sortingOrder = order;
}

void SortByDepth::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("renderer", renderer);
  visitor.Field("sortingGroup", sortingGroup);
  visitor.Field("precision", precision);
  visitor.Field("offset", offset);
}

}  // namespace kv
