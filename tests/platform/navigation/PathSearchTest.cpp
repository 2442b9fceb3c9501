#include "navigation/PathSearch.h"

#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <vector>

#include "navigation/DetourHandle.h"
#include "navigation/NavMesh.h"
#include "navigation/NavMeshData.h"
#include "navigation/NavMeshQueries.h"
#include "tests/platform/navigation/NavigationFixture.h"

namespace engine {
namespace {

using Polygons = std::vector<dtPolyRef>;
const dtQueryFilter kAllAreas = NavMeshQueries::AreaFilter(NavMesh::AllAreas);

Polygons FindPath(const NavMeshData& mesh, const NavMeshData::Nearest& from, const NavMeshData::Nearest& to,
                  const dtQueryFilter& filter = kAllAreas) {
  std::array<dtPolyRef, 4096> found;
  const int count = mesh.FindPath(from.ref, from.point, to.ref, to.point, filter, found);
  return Polygons(found.begin(), found.begin() + count);
}

// 60 by 60, with an island off its side to x 80 when asked for.
std::unique_ptr<NavMeshData> CrowdedWorld(std::mt19937& random, bool island = false) {
  NavMeshSource source;
  source.agentRadius = 0.3f;
  source.AddWalkable(NavMeshSource::Box({30, 30}, {60, 60}));
  if (island) source.AddWalkable(NavMeshSource::Box({75, 30}, {10, 10}));
  std::uniform_real_distribution<float> where(0, 60), side(0.5f, 2.5f), angle(0, 90);
  for (int i = 0; i < 200; ++i)
    source.AddObstacle(NavMeshSource::Box({where(random), where(random)}, {side(random), side(random)}, angle(random)));
  return NavMeshData::Bake(source);
}

// The corners through the polygons are Detour's straight path, to the bit, and
// so are those of the search's own way, whose portals come from the links it
// crossed.
void ExpectDetoursCorners(const NavMeshData& mesh, dtNavMeshQuery& detour, const NavMeshData::Nearest& from,
                          const NavMeshData::Nearest& to, const Polygons& polygons) {
  const float start[3] = {from.point.x, 0, from.point.z}, end[3] = {to.point.x, 0, to.point.z};
  std::array<float, 256 * 3> expected;
  int count = 0;
  ASSERT_TRUE(dtStatusSucceed(detour.findStraightPath(start, end, polygons.data(), static_cast<int>(polygons.size()),
                                                      expected.data(), nullptr, nullptr, &count, 256)));
  std::array<Vector3, 256> corners, found;
  ASSERT_EQ(mesh.StraightPath({start[0], 0, start[2]}, {end[0], 0, end[2]}, polygons, corners), count);
  bool partial = true;
  ASSERT_EQ(mesh.FindCorners(from.ref, from.point, to.ref, to.point, kAllAreas, 4096, found, partial), count);
  EXPECT_FALSE(partial);
  for (int i = 0; i < count; ++i)
    for (const auto& [way, name] : {std::pair{&corners, "through the polygons"}, std::pair{&found, "of the search"}}) {
      EXPECT_EQ((*way)[i].x, expected[i * 3]) << "corner " << i << " " << name;
      EXPECT_EQ((*way)[i].y, expected[i * 3 + 1]) << "corner " << i << " " << name;
      EXPECT_EQ((*way)[i].z, expected[i * 3 + 2]) << "corner " << i << " " << name;
    }
}

using DetourQuery = std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)>;

DetourQuery DetoursSearch(const dtNavMesh& mesh) {
  DetourQuery detour(dtAllocNavMeshQuery(), dtFreeNavMeshQuery);
  EXPECT_TRUE(dtStatusSucceed(detour->init(&mesh, PathSearch::kMaxNodes)));
  return detour;
}

// Within a region the search takes the way Detour's own search takes, polygon
// for polygon, corners included; where Detour finds no way, neither does the
// search. False when Detour's way is partial, so nothing was compared.
bool ExpectDetoursWay(const NavMeshData& mesh, dtNavMeshQuery& detour, const NavMeshData::Nearest& from,
                      const NavMeshData::Nearest& to) {
  const float start[3] = {from.point.x, 0, from.point.z}, end[3] = {to.point.x, 0, to.point.z};
  std::array<dtPolyRef, 4096> expected;
  int count = 0;
  const dtStatus status = detour.findPath(from.ref, to.ref, start, end, &kAllAreas, expected.data(), &count, 4096);
  const Polygons found = FindPath(mesh, from, to);
  EXPECT_FALSE(found.empty());
  if (dtStatusDetail(status, DT_PARTIAL_RESULT)) {
    EXPECT_FALSE(!found.empty() && found.back() == to.ref);
    return false;
  }
  EXPECT_EQ(found, Polygons(expected.begin(), expected.begin() + count))
      << from.point.x << ", " << from.point.z << " to " << to.point.x << ", " << to.point.z;
  if (found.empty()) return false;
  ExpectDetoursCorners(mesh, detour, from, to, found);
  return true;
}

void ExpectDetoursWays(const NavMeshData& mesh, std::mt19937& random) {
  const DetourQuery detour = DetoursSearch(mesh.mesh());
  std::uniform_real_distribution<float> where(0, 60);
  int compared = 0;
  for (int i = 0; i < 300; ++i) {
    const NavMeshData::Nearest from = mesh.Snap({where(random), 0, where(random)}, kAllAreas);
    const NavMeshData::Nearest to = mesh.Snap({where(random), 0, where(random)}, kAllAreas);
    if (from.ref == 0 || to.ref == 0) continue;
    if (ExpectDetoursWay(mesh, *detour, from, to)) ++compared;
    if (testing::Test::HasFailure()) return;
  }
  EXPECT_GT(compared, 200);
}

// Each link hands the search the links of the polygon it enters, so that the
// search reads no span of its own: they must be that polygon's links as they are,
// its steps to them those the search would work out on the way, to the bit
// (a step off by a rounding can change the way taken), and its marks those of
// them that lead back.
void ExpectLinksOnward(const NavMeshGraph& graph) {
  for (int node = 0; node < graph.size(); ++node)
    for (const NavMeshGraph::Link& link : graph.LinksOf(node)) {
      const auto links = graph.LinksOf(link.node());
      ASSERT_EQ(graph.links() + link.onwardFirst, links.data()) << "link of node " << node << " into " << link.node();
      ASSERT_EQ(std::size_t{link.onwardCount}, links.size()) << "link of node " << node << " into " << link.node();
      const std::uint32_t place = graph.IndexOf(link);
      const float* steps = graph.steps() + std::size_t{place} * NavMeshGraph::kSteps;
      for (std::size_t m = 0; m < std::min<std::size_t>(links.size(), NavMeshGraph::kSteps); ++m)
        ASSERT_EQ(steps[m], NavMeshGraph::Distance(link.middle, links[m].middle))
            << "link of node " << node << " into " << link.node() << ", step " << m;
      const unsigned back = graph.backs()[place];
      for (std::size_t m = 0; m < NavMeshGraph::kBackBits; ++m)
        ASSERT_EQ((back >> m & 1) != 0, m < links.size() && links[m].node() == node)
            << "link of node " << node << " into " << link.node() << ", back mark " << m;
    }
}

// On a world crowded enough for ties and tile borders to matter.
TEST(PathSearch, FindsDetoursWayWithinARegion) {
  std::mt19937 random(3);
  const std::unique_ptr<NavMeshData> mesh = CrowdedWorld(random);
  ASSERT_TRUE(mesh);
  ExpectLinksOnward(mesh->graph());
  ExpectDetoursWays(*mesh, random);
}

// A point on the mesh's edges or corners, where points put on the mesh from off
// it land, lies on the first polygon of its tile that holds it (Detour's test),
// else on the first whose nearest point is the point itself: several polygons
// touch each corner, and the first in that order is the one taken.
TEST(NearestPolygon, OnEdgesAndCornersIsTheFirstTouched) {
  std::mt19937 random(9);
  const std::unique_ptr<NavMeshData> mesh = CrowdedWorld(random);
  ASSERT_TRUE(mesh);
  const dtNavMesh& navMesh = mesh->mesh();
  const auto touches = [](const dtMeshTile& tile, const dtPoly& poly, const float* point) {
    float verts[DT_VERTS_PER_POLYGON * 3], edges[DT_VERTS_PER_POLYGON], along[DT_VERTS_PER_POLYGON];
    for (int v = 0; v < poly.vertCount; ++v) dtVcopy(&verts[v * 3], &tile.verts[poly.verts[v] * 3]);
    if (dtDistancePtPolyEdgesSqr(point, verts, poly.vertCount, edges, along)) return true;
    const int edge = static_cast<int>(std::min_element(edges, edges + poly.vertCount) - edges);
    float closest[3];
    dtVlerp(closest, &verts[edge * 3], &verts[((edge + 1) % poly.vertCount) * 3], along[edge]);
    return closest[0] == point[0] && closest[2] == point[2];
  };
  const auto holds = [](const dtMeshTile& tile, const dtPoly& poly, const float* point) {
    float verts[DT_VERTS_PER_POLYGON * 3];
    for (int v = 0; v < poly.vertCount; ++v) dtVcopy(&verts[v * 3], &tile.verts[poly.verts[v] * 3]);
    return dtPointInPolygon(point, verts, poly.vertCount);
  };
  std::uniform_int_distribution<int> anyTile(0, navMesh.getMaxTiles() - 1);
  std::uniform_real_distribution<float> along(0, 1);
  int compared = 0, onCorners = 0;
  for (int i = 0; i < 600; ++i) {
    const dtMeshTile& tile = *navMesh.getTile(anyTile(random));
    if (!tile.header || tile.header->polyCount == 0) continue;
    const int polyCount = tile.header->polyCount;
    const dtPoly& poly = tile.polys[static_cast<int>(random() % static_cast<unsigned>(polyCount))];
    const int edge = static_cast<int>(random() % poly.vertCount);
    float point[3];
    dtVlerp(point, &tile.verts[poly.verts[edge] * 3], &tile.verts[poly.verts[(edge + 1) % poly.vertCount] * 3],
            i % 2 == 0 ? 0.0f : along(random));
    point[1] = 0;
    // Away from the tile's sides, where only its own polygons can touch the point.
    const float *min = tile.header->bmin, *max = tile.header->bmax;
    if (point[0] < min[0] + 0.01f || point[0] > max[0] - 0.01f || point[2] < min[2] + 0.01f ||
        point[2] > max[2] - 0.01f)
      continue;
    int first = 0;
    while (first < polyCount && !holds(tile, tile.polys[first], point)) ++first;
    for (int p = 0; first == polyCount && p < polyCount; ++p)
      if (touches(tile, tile.polys[p], point)) first = p;
    if (first == polyCount) continue;  // on no polygon to the bit: a search of the columns round decides
    const NavMeshData::Nearest nearest = mesh->FindNearest({point[0], 0, point[2]}, 1, kAllAreas);
    EXPECT_EQ(nearest.ref, navMesh.getPolyRefBase(&tile) | static_cast<dtPolyRef>(first))
        << point[0] << ", " << point[2];
    EXPECT_EQ(nearest.point.x, point[0]);
    EXPECT_EQ(nearest.point.z, point[2]);
    ++compared;
    if (i % 2 == 0) ++onCorners;
  }
  EXPECT_GT(compared, 200);
  EXPECT_GT(onCorners, 100);
}

// A mesh of unit squares, side by side in one tile: ways between them come in
// many of exactly the same length, so the order in which the open list gives up
// equal totals decides the way.
struct SquaresMesh {
  static constexpr int kSide = 12;
  DetourHandle<dtNavMesh> mesh{dtAllocNavMesh()};
  NavMeshGraph graph;

  SquaresMesh() {
    constexpr int kCorners = kSide + 1;
    std::vector<unsigned short> verts, polys;
    for (int z = 0; z < kCorners; ++z)
      for (int x = 0; x < kCorners; ++x) verts.insert(verts.end(), {Short(x), 0, Short(z)});
    const auto corner = [&](int x, int z) { return Short(z * kCorners + x); };
    const auto square = [&](int x, int z) {
      return x < 0 || z < 0 || x >= kSide || z >= kSide ? kNone : Short(z * kSide + x);
    };
    for (int z = 0; z < kSide; ++z)
      for (int x = 0; x < kSide; ++x) {
        polys.insert(polys.end(), {corner(x, z), corner(x, z + 1), corner(x + 1, z + 1), corner(x + 1, z), kNone, kNone});
        polys.insert(polys.end(), {square(x - 1, z), square(x, z + 1), square(x + 1, z), square(x, z - 1), kNone, kNone});
      }
    const std::vector<unsigned short> flags(kSide * kSide, 1);
    const std::vector<unsigned char> areas(kSide * kSide, 0);
    dtNavMeshCreateParams params{};
    params.verts = verts.data();
    params.vertCount = kCorners * kCorners;
    params.polys = polys.data();
    params.polyFlags = flags.data();
    params.polyAreas = areas.data();
    params.polyCount = kSide * kSide;
    params.nvp = DT_VERTS_PER_POLYGON;
    params.bmax[0] = params.bmax[2] = kSide;
    params.bmax[1] = 1;
    params.walkableHeight = 2;
    params.walkableClimb = 0.5f;
    params.cs = params.ch = 1;
    unsigned char* data = nullptr;
    int size = 0;
    EXPECT_TRUE(dtCreateNavMeshData(&params, &data, &size));
    EXPECT_TRUE(dtStatusSucceed(mesh->init(data, size, DT_TILE_FREE_DATA)));
    graph.Build(*mesh);
  }
  dtPolyRef RefAt(int x, int z) const {
    const dtNavMesh& read = *mesh;
    return read.getPolyRefBase(read.getTile(0)) | Short(z * kSide + x);
  }

 private:
  static constexpr unsigned short kNone = 0xffff;
  static unsigned short Short(int value) { return static_cast<unsigned short>(value); }
};

// Between square middles, and from the corner of a square.
TEST(PathSearch, BreaksTiesAsDetourDoes) {
  const SquaresMesh squares;
  const DetourQuery detour = DetoursSearch(*squares.mesh);
  const auto search = std::make_unique<PathSearch>();
  constexpr int kSide = SquaresMesh::kSide;
  for (int from = 0; from < kSide * kSide; from += 5)
    for (int to = 0; to < kSide * kSide; to += 7) {
      const float offset = from % 2 == 0 ? 0.5f : 0.0f;
      const Vector3 start{static_cast<float>(from % kSide) + offset, 0, static_cast<float>(from / kSide) + offset};
      const Vector3 end{static_cast<float>(to % kSide) + 0.5f, 0, static_cast<float>(to / kSide) + 0.5f};
      const dtPolyRef startRef = squares.RefAt(from % kSide, from / kSide), endRef = squares.RefAt(to % kSide, to / kSide);
      std::array<dtPolyRef, 256> expected, found;
      int count = 0;
      const float startPoint[3] = {start.x, 0, start.z}, endPoint[3] = {end.x, 0, end.z};
      ASSERT_TRUE(dtStatusSucceed(detour->findPath(startRef, endRef, startPoint, endPoint, &kAllAreas, expected.data(),
                                                   &count, 256)));
      ASSERT_TRUE(search->Begin(squares.graph, startRef, start, endRef, end, kAllAreas));
      search->Run(PathSearch::kMaxNodes);
      const int length = search->Path(found);
      ASSERT_EQ(Polygons(found.begin(), found.begin() + length), Polygons(expected.begin(), expected.begin() + count))
          << "square " << from << " to " << to;
    }
}

// Carving rebuilds tiles, some of them larger than they were: what the search
// reads of them and of the tiles round them follows.
TEST(PathSearch, FindsDetoursWayAfterCarving) {
  std::mt19937 random(5);
  const std::unique_ptr<NavMeshData> mesh = CrowdedWorld(random);
  ASSERT_TRUE(mesh);
  std::uniform_real_distribution<float> where(5, 55), side(0.5f, 3), angle(0, 3);
  std::vector<NavMeshData::Carving> carvings;
  for (int round = 0; round < 4; ++round) {
    for (int i = 0; i < 6; ++i) {
      carvings.push_back(mesh->Carve({where(random), 0, where(random)}, {side(random), side(random)}, angle(random)));
      ASSERT_FALSE(carvings.back().empty());
    }
    for (int i = 0; i < 3; ++i) {
      mesh->Uncarve(carvings.front());
      carvings.erase(carvings.begin());
    }
    while (mesh->UpdateCarving()) {
    }
    SCOPED_TRACE(testing::Message() << "round " << round);
    ExpectLinksOnward(mesh->graph());
    ExpectDetoursWays(*mesh, random);
  }
}

// A snapped end that lies within its polygon is its own nearest point, so the
// corners skip looking for it: they must come out as those looked for, to the
// bit, partial ways (to the island, which end elsewhere) included. Points drawn
// round the world also snap onto its edges, where the looking is still done.
TEST(PathCorners, EndsWithinTheirPolygonsAreTheirOwnNearestPoints) {
  std::mt19937 random(13);
  const std::unique_ptr<NavMeshData> mesh = CrowdedWorld(random, true);
  ASSERT_TRUE(mesh);
  std::uniform_real_distribution<float> across(-2, 82), down(-2, 62);
  int inside = 0, onEdges = 0, partials = 0;
  for (int i = 0; i < 300; ++i) {
    const Vector3 asked[2] = {{across(random), 0, down(random)}, {across(random), 0, down(random)}};
    const NavMeshData::Nearest from = mesh->Snap(asked[0], kAllAreas), to = mesh->Snap(asked[1], kAllAreas);
    if (from.ref == 0 || to.ref == 0) continue;
    for (const auto& [end, point] : {std::pair{&from, asked[0]}, std::pair{&to, asked[1]}}) {
      if (end->inside) {
        EXPECT_TRUE(Vector3::Identical(end->point, {point.x, 0, point.z}));
      }
      ++(end->inside ? inside : onEdges);
    }
    std::array<Vector3, 256> looked, skipped;
    bool lookedPartial = false, skippedPartial = false;
    const int count = mesh->FindCorners(from.ref, from.point, to.ref, to.point, kAllAreas, 4096, looked, lookedPartial);
    ASSERT_EQ(mesh->FindCorners(from.ref, from.point, to.ref, to.point, kAllAreas, 4096, skipped, skippedPartial,
                                {from.inside, to.inside}),
              count);
    EXPECT_EQ(skippedPartial, lookedPartial);
    partials += lookedPartial && to.inside;
    for (int c = 0; c < count; ++c)
      ASSERT_TRUE(Vector3::Identical(skipped[c], looked[c]))
          << "corner " << c << " of the way from " << from.point.x << ", " << from.point.z << " to " << to.point.x
          << ", " << to.point.z;
  }
  EXPECT_GT(inside, 150);
  EXPECT_GT(onEdges, 10);
  EXPECT_GT(partials, 0);
}

using PathsBetweenRegions = NavigationTest;

// Nothing joins the island: the path goes as near to it as can be walked, and
// it is the very path to that nearest point. Out of the island likewise.
TEST_F(PathsBetweenRegions, EndAtTheReachablePointNearestToTheTarget) {
  const struct {
    Vector3 from, to, nearest;
  } cases[] = {
      {{5, 0, 4}, {32, 0, 2}, {19.75f, 0, 2}},
      {{5, 0, 9.5f}, {33, 0, 3.5f}, {19.75f, 0, 3.5f}},
      {{33, 0, 3}, {5, 0, 8}, {30.25f, 0, 3.75f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from.x << ", " << c.from.z << " to " << c.to.x << ", " << c.to.z);
    NavMeshPath path, direct;
    ASSERT_TRUE(NavMesh::CalculatePath(c.from, c.to, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    EXPECT_NEAR(path.corners.back().x, c.nearest.x, 0.1f);
    EXPECT_NEAR(path.corners.back().z, c.nearest.z, 0.1f);
    ASSERT_TRUE(NavMesh::CalculatePath(c.from, path.corners.back(), NavMesh::AllAreas, direct));
    EXPECT_EQ(direct.status, NavMeshPathStatus::PathComplete);
    EXPECT_EQ(direct.corners, path.corners);
  }
}

// Two grounds joined only by a bridge of area 3: without that area the way is
// cut inside one region, and the search ends where it came nearest.
TEST(PathsCutByAreas, EndNearestToTheTargetOnTheAreasWalked) {
  ManualClock clock;
  World world("areas", clock);
  World::Scope scope(world);
  NavMeshSource source;
  source.agentRadius = 0.25f;
  source.cellSize = 0.1f;
  source.AddWalkable(NavMeshSource::Box({4, 4}, {8, 8}))
      .AddWalkable(NavMeshSource::Box({10, 4}, {4, 2}), 3)
      .AddWalkable(NavMeshSource::Box({16, 4}, {8, 8}));
  ASSERT_TRUE(world.Get<NavigationSystem>().Build(source));
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({2, 0, 4}, {18, 0, 4}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  constexpr int kGroundOnly = 1 << 0;
  ASSERT_TRUE(NavMesh::CalculatePath({2, 0, 4}, {18, 0, 4}, kGroundOnly, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
  EXPECT_NEAR(path.corners.back().x, 8, 0.3f) << "the near ground's edge at the bridge";
  EXPECT_NEAR(path.corners.back().z, 4, 0.3f);
}

TEST_F(PathsBetweenRegions, APathTooLongForTheBufferKeepsItsFirstPolygons) {
  const NavMeshData& mesh = *navigation.mesh();
  const NavMeshData::Nearest from = mesh.Snap({1, 0, 1}, kAllAreas), to = mesh.Snap({19, 0, 1}, kAllAreas);
  const Polygons whole = FindPath(mesh, from, to);
  ASSERT_GT(whole.size(), 4u);
  std::array<dtPolyRef, 3> three;
  ASSERT_EQ(mesh.FindPath(from.ref, from.point, to.ref, to.point, kAllAreas, three), 3);
  EXPECT_EQ(Polygons(three.begin(), three.end()), Polygons(whole.begin(), whole.begin() + 3));
  EXPECT_EQ(mesh.FindPath(0, from.point, to.ref, to.point, kAllAreas, three), 0) << "no polygon";
}

}  // namespace
}  // namespace engine
