#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "navigation/NavMesh.h"
#include "navigation/NavMeshQueries.h"

namespace {

using engine::NavMeshData;
using engine::NavMeshQueries;
using engine::NavMeshSource;
using engine::Vector2;
using engine::Vector3;

// A 200 by 200 ground with 2,000 boxes of 0.5 to 2.5 units scattered over it,
// baked at the default cell size.
std::unique_ptr<NavMeshData> BakeWorld200() {
  NavMeshSource source;
  source.agentRadius = 0.3f;
  source.AddWalkable(NavMeshSource::Box({100, 100}, {200, 200}));
  std::mt19937 random(7);
  std::uniform_real_distribution<float> where(0, 200), side(0.5f, 2.5f), angle(0, 90);
  for (int i = 0; i < 2000; ++i)
    source.AddObstacle(NavMeshSource::Box({where(random), where(random)}, {side(random), side(random)}, angle(random)));
  return NavMeshData::Bake(source);
}

const NavMeshData& World200() {
  static const std::unique_ptr<NavMeshData> mesh = BakeWorld200();
  return *mesh;
}

// Start and end points on the mesh, the same for every run.
std::vector<Vector3> PointsOnMesh(std::size_t count) {
  std::vector<Vector3> points;
  std::mt19937 random(11);
  std::uniform_real_distribution<float> where(0, 200);
  engine::NavMeshHit hit;
  while (points.size() < count)
    if (NavMeshQueries::SamplePosition(&World200(), {where(random), 0, where(random)}, 2, engine::NavMesh::AllAreas, hit))
      points.push_back(hit.position);
  return points;
}

// Paths between points drawn over the whole world (about 100 units apart), and
// within 20 units of each other (a monster's chase).
void BM_CalculatePath(benchmark::State& state) {
  const std::vector<Vector3> points = PointsOnMesh(512);
  const float reach = static_cast<float>(state.range(0));
  std::vector<std::pair<Vector3, Vector3>> pairs;
  for (std::size_t i = 0; i < points.size(); ++i)
    for (std::size_t k = 1; k < points.size() && pairs.size() <= i; ++k) {
      const Vector3& other = points[(i + k * 7) % points.size()];
      if (Vector3::Distance(points[i], other) <= reach) pairs.emplace_back(points[i], other);
    }
  const NavMeshData& mesh = World200();
  engine::NavMeshPath path;
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& [from, to] = pairs[i++ % pairs.size()];
    benchmark::DoNotOptimize(NavMeshQueries::CalculatePath(&mesh, from, to, engine::NavMesh::AllAreas, path));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_CalculatePath)->Arg(300)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
  const std::vector<Vector3> points = PointsOnMesh(512);
  const NavMeshData& mesh = World200();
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

void BM_Bake(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(BakeWorld200());
}
BENCHMARK(BM_Bake)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
