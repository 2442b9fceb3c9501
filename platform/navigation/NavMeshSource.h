#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

// What the navigation mesh is baked from: the walkable ground and the static
// obstacles of a scene, in 2D plane coordinates. The plane point (x, y) is the 3D
// point (x, 0, y); the mesh lies flat at height 0.
//
// A scene gives it as its "navigation" section:
//   "navigation": {
//     "agentRadius": 0.5,   clearance kept from edges and obstacles (0 to 5, default 0.5)
//     "cellSize": 0.2,      bake resolution in units (0.05 to 1, default 0.2; the
//                           ground's bounds may cover at most 4096 tiles of 32 by
//                           32 cells: about 400 by 400 units at 0.2)
//     "walkable": [ shape with an optional "area": 0..15 (default 0), ... ],
//     "obstacles": [ shape, ... ]
//   }
// A shape is either a convex outline {"points": [[x, y], [x, y], [x, y], ...]}
// (3 to 64 points, either winding) or a box {"center": [x, y], "size": [w, h],
// "angle": degrees about z (optional)}. Walkable shapes may overlap (where areas
// overlap, the higher area number wins); obstacles cut holes into them.
struct NavMeshSource {
  struct Walkable {
    std::vector<Vector2> outline;
    int area = 0;
  };

  static constexpr int kAreaCount = 16;  // areas 0..15; an area mask has one bit per area

  float agentRadius = 0.5f;
  float cellSize = 0.2f;
  std::vector<Walkable> walkable;
  std::vector<std::vector<Vector2>> obstacles;

  // The corners of a box turned by `angle` degrees about its centre.
  static std::vector<Vector2> Box(Vector2 center, Vector2 size, float angle = 0);
  NavMeshSource& AddWalkable(std::vector<Vector2> outline, int area = 0);
  NavMeshSource& AddObstacle(std::vector<Vector2> outline);

  // Reads a scene's section; on a malformed one logs an error naming the file and
  // the field and gives none.
  static std::optional<NavMeshSource> Parse(const nlohmann::json& section, std::string_view file);
  // Why the source cannot be baked (shapes that are not convex, sizes out of range,
  // a world too large), or empty when it can.
  std::string Problem() const;
};

}  // namespace engine
