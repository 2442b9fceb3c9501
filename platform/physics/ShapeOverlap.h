#pragma once

#include <box2d/box2d.h>

namespace engine {

// Whether two shapes overlap, by Box2D's rule (a polygon counts with its skin,
// and shapes closer than ten epsilons touch). A circle against a circle or a
// polygon is answered directly; every other pair goes through Box2D's distance
// test, which costs ten times as much.
bool ShapesOverlap(const b2Shape& a, int32 childA, const b2Transform& at, const b2Shape& b, int32 childB,
                   const b2Transform& bt);

}  // namespace engine
