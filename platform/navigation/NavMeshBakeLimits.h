#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/math/Vector2.h"

namespace engine {

// The bounds within which a bake stays cheap and fits the mesh's 32-bit
// polygon references: at most 4096 tiles of 32 by 32 cells (400 by 400 units at
// the default cell size), at most 1024 polygons each. Small tiles keep the bake
// fast: merging a tile's polygons costs the square of their number.
struct NavMeshBakeLimits {
  static constexpr float kMinCellSize = 0.05f;
  static constexpr float kMaxCellSize = 1.0f;
  static constexpr float kMaxAgentRadius = 5.0f;
  static constexpr float kMaxRadiusCells = 60.0f;  // a tile's border must fit its 255 cells
  static constexpr float kMaxCoordinate = 100000.0f;
  static constexpr std::size_t kMaxShapes = 200000;
  static constexpr std::size_t kMaxOutlinePoints = 64;
  static constexpr int kTileCells = 32;
  static constexpr long long kMaxTiles = 4096;

  static long long TileCount(Vector2 min, Vector2 max, float cellSize) {
    double side = static_cast<double>(cellSize) * kTileCells;
    double across = std::ceil((static_cast<double>(max.x) - min.x) / side + 1e-9);
    double down = std::ceil((static_cast<double>(max.y) - min.y) / side + 1e-9);
    if (across * down > static_cast<double>(kMaxTiles)) return kMaxTiles + 1;
    return static_cast<long long>(std::max(1.0, across) * std::max(1.0, down));
  }
};

}  // namespace engine
