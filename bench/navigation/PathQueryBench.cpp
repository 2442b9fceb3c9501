#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "navigation/NavMesh.h"
#include "navigation/NavMeshQueries.h"

namespace {

using engine::NavMeshData;
using engine::NavMeshPath;
using engine::NavMeshPathStatus;
using engine::NavMeshQueries;
using engine::NavMeshSource;
using engine::Vector3;

using Pairs = std::vector<std::pair<Vector3, Vector3>>;

// A square ground of the given side with boxes of 0.5 to 2.5 units scattered
// over it, 2,000 to the 200 by 200 world, baked at the default cell size.
std::unique_ptr<NavMeshData> BakeWorld(int side) {
  NavMeshSource source;
  source.agentRadius = 0.3f;
  const float size = static_cast<float>(side);
  source.AddWalkable(NavMeshSource::Box({size / 2, size / 2}, {size, size}));
  std::mt19937 random(7);
  std::uniform_real_distribution<float> where(0, size), extent(0.5f, 2.5f), angle(0, 90);
  for (int i = 0; i < side * side / 20; ++i)
    source.AddObstacle(
        NavMeshSource::Box({where(random), where(random)}, {extent(random), extent(random)}, angle(random)));
  return NavMeshData::Bake(source);
}

const NavMeshData& World(int side) {
  static std::map<int, std::unique_ptr<NavMeshData>> worlds;
  std::unique_ptr<NavMeshData>& world = worlds[side];
  if (!world) world = BakeWorld(side);
  return *world;
}

// Start and end points on the mesh, the same for every run.
std::vector<Vector3> PointsOnMesh(const NavMeshData& mesh, int side, std::size_t count) {
  std::vector<Vector3> points;
  std::mt19937 random(11);
  std::uniform_real_distribution<float> where(0, static_cast<float>(side));
  engine::NavMeshHit hit;
  while (points.size() < count)
    if (NavMeshQueries::SamplePosition(&mesh, {where(random), 0, where(random)}, 2, engine::NavMesh::AllAreas, hit))
      points.push_back(hit.position);
  return points;
}

void RunPaths(benchmark::State& state, const NavMeshData& mesh, const Pairs& pairs) {
  if (pairs.empty()) {
    state.SkipWithError("no such pairs in this world");
    return;
  }
  NavMeshPath path;
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& [from, to] = pairs[i++ % pairs.size()];
    benchmark::DoNotOptimize(NavMeshQueries::CalculatePath(&mesh, from, to, engine::NavMesh::AllAreas, path));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

// Pairs between points drawn over the whole world, each point with another
// within `reach` of it.
Pairs PairsWithin(const NavMeshData& mesh, float reach) {
  const std::vector<Vector3> points = PointsOnMesh(mesh, 200, 512);
  Pairs pairs;
  for (std::size_t i = 0; i < points.size(); ++i)
    for (std::size_t k = 1; k < points.size() && pairs.size() <= i; ++k) {
      const Vector3& other = points[(i + k * 7) % points.size()];
      if (Vector3::Distance(points[i], other) <= reach) pairs.emplace_back(points[i], other);
    }
  return pairs;
}

// Paths between points drawn over the whole world (about 100 units apart), and
// within 20 units of each other (a monster's chase).
void BM_CalculatePath(benchmark::State& state) {
  const NavMeshData& mesh = World(200);
  RunPaths(state, mesh, PairsWithin(mesh, static_cast<float>(state.range(0))));
}
BENCHMARK(BM_CalculatePath)->Arg(300)->Arg(20)->Unit(benchmark::kMicrosecond);

// The chase pairs of BM_CalculatePath/20, each timed after an untimed query
// just before it: its reverse (reverse:1), which brings most of the same
// polygons into the cache but takes other branches, or the pair itself
// (reverse:0), whose data and branches the processor has then just seen. Set
// beside BM_CalculatePath/20, they part the time a query waits on memory from
// the time it loses to branches mispredicted.
void BM_CalculatePathAfter(benchmark::State& state) {
  const NavMeshData& mesh = World(200);
  const Pairs pairs = PairsWithin(mesh, 20);
  const bool reverse = state.range(0) != 0;
  NavMeshPath path;
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& [from, to] = pairs[i++ % pairs.size()];
    NavMeshQueries::CalculatePath(&mesh, reverse ? to : from, reverse ? from : to, engine::NavMesh::AllAreas, path);
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(NavMeshQueries::CalculatePath(&mesh, from, to, engine::NavMesh::AllAreas, path));
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_CalculatePathAfter)->ArgName("reverse")->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Pairs within 20 units of each other whose target can be reached, or cannot
// (one of them lies in a pocket that boxes close off), on worlds of growing
// side: the search for an unreachable target must not grow with the world.
template <bool kReachable>
void BM_PathWithin20(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const NavMeshData& mesh = World(side);
  const std::vector<Vector3> points = PointsOnMesh(mesh, side, 4096);
  Pairs pairs;
  NavMeshPath path;
  for (std::size_t i = 0; i < points.size() && pairs.size() < 64; ++i)
    for (std::size_t k = i + 1; k < points.size() && pairs.size() < 64; ++k) {
      if (Vector3::Distance(points[i], points[k]) > 20) continue;
      if (!NavMeshQueries::CalculatePath(&mesh, points[i], points[k], engine::NavMesh::AllAreas, path)) continue;
      if ((path.status == NavMeshPathStatus::PathComplete) == kReachable) pairs.emplace_back(points[i], points[k]);
      break;
    }
  RunPaths(state, mesh, pairs);
}
BENCHMARK(BM_PathWithin20<true>)
    ->Name("BM_ReachableWithin20")
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PathWithin20<false>)
    ->Name("BM_UnreachableWithin20")
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
  const NavMeshData& mesh = World(200);
  const std::vector<Vector3> points = PointsOnMesh(mesh, 200, 512);
  engine::NavMeshHit hit;
  std::size_t i = 0;
  for (auto _ : state) {
    const Vector3& from = points[i % points.size()];
    const Vector3 to = from + Vector3{8, 0, 5};
    benchmark::DoNotOptimize(NavMeshQueries::Raycast(&mesh, from, to, engine::NavMesh::AllAreas, hit));
    ++i;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_Raycast);

// A door's box cut out of the 200 by 200 world and given back: the tiles it
// touches are rebuilt, and with them what the path search reads of the mesh.
void BM_CarveAndUncarve(benchmark::State& state) {
  const std::unique_ptr<NavMeshData> mesh = BakeWorld(200);
  for (auto _ : state) {
    const NavMeshData::Carving carving = mesh->Carve({100, 0, 100}, {1, 1}, 0);
    while (mesh->UpdateCarving()) {
    }
    mesh->Uncarve(carving);
    while (mesh->UpdateCarving()) {
    }
  }
}
BENCHMARK(BM_CarveAndUncarve)->Unit(benchmark::kMillisecond);

void BM_Bake(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(BakeWorld(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_Bake)->Arg(50)->Arg(100)->Arg(200)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
