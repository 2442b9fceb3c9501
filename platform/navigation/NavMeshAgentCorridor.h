#pragma once

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <array>
#include <type_traits>

namespace engine {

// What an agent holds of Detour: the corridor of its path and the filter of its
// areas. Kept apart from NavMeshAgent.h, which the game includes, so that
// Detour's headers stay inside the navigation layer.
struct alignas(64) NavMeshAgentCorridor {
  using Corners = std::array<float, DT_VERTS_PER_POLYGON * 3>;
  // A polygon the agent asked about, seen from above: an agent asks about the
  // polygon it stands on, and the one its path enters next, every frame. Its
  // corners are kept apart, so that the two outlines and the path's head share
  // the lines a frame reads when the point is near the middle.
  struct Outline {
    dtPolyRef ref = 0;  // 0: none kept
    bool ground = false;
    unsigned short flags = 0;
    int count = 0;
    // Nearer than this (squared) to the middle of its corners, a point is over the
    // polygon beyond any rounding of the crossing test; negative: always test.
    float middleX = 0;
    float middleZ = 0;
    float sureInsideSquared = -1;
  };

  // The last two asked about; forgotten whenever the mesh may have changed (refs
  // come back after a rebuild).
  std::array<Outline, 2> outlines;
  int older = 0;
  dtPathCorridor path;
  std::array<Corners, 2> corners{};
  dtQueryFilter filter;

  // The place in `outlines` of the polygon's outline (not ground for a reference
  // the mesh does not hold).
  std::size_t OutlineOf(const dtNavMesh& mesh, dtPolyRef polygon);
  bool Contains(std::size_t outline, float x, float z) const;
  void ForgetOutlines() { outlines = {}; }

 private:
  void FindMiddle(std::size_t outline);
};

// The agent keeps its polygon as a plain number.
static_assert(std::is_same_v<dtPolyRef, unsigned int>);

}  // namespace engine
