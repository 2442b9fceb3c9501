/*
 * Loads scenes whose JSON holds a navigation section and checks what becomes of it: a good section
 * yields a mesh with the scene's agent on it, a bad one yields a logged error and no mesh. Both
 * tests wrap their section in the same one-walker scene, parse it under a file name, and load it
 * into a world that already has its navigation system.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/runtime/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "navigation/NavMesh.h"
#include "navigation/NavMeshAgent.h"
#include "navigation/NavigationSystem.h"
#include "navigation/NavigationTypes.h"

namespace engine {
namespace {

using nlohmann::json;

json SceneWith(json navigation) {
  return {{"type", "Scene"},
          {"objects", json::array({{{"name", "walker"},
                                    {"position", {3, 0, 3}},
                                    {"components", json::array({{{"type", "NavMeshAgent"}, {"speed", 5}}})}}})},
          {"navigation", std::move(navigation)}};
}

class NavigationSceneTest : public ::testing::Test {
 protected:
  NavigationSceneTest() { RegisterNavigationTypes(); }
  World world{"scene"};
  World::Scope scope{world};
};

TEST_F(NavigationSceneTest, TheSectionBuildsTheMeshAndPutsTheScenesAgentsOnIt) {
  json navigation = {{"agentRadius", 0.3},
                     {"cellSize", 0.2},
                     {"walkable", json::array({{{"points", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}}},
                                               {{"center", {12, 5}}, {"size", {4, 2}}, {"area", 2}}})},
                     {"obstacles", json::array({{{"center", {5, 5}}, {"size", {2, 2}}, {"angle", 45}}})}};
  auto scene = Scene::Parse(SceneWith(navigation), "town.json");
  world.Get<NavigationSystem>();
  world.LoadScene(*scene);
  NavMeshHit hit;
  EXPECT_TRUE(NavMesh::SamplePosition({2, 0, 2}, hit, 0.1f, NavMesh::AllAreas));
  // The turned square reaches 5 + 1.414 = 6.41 along z, and the clearance of 0.3 keeps the mesh
  // further off still. Unturned, it would end at 6 and the mesh would begin near 6.3, so the
  // sample would hit.
  EXPECT_FALSE(NavMesh::SamplePosition({5, 0, 6.3f}, hit, 0.1f, NavMesh::AllAreas)) << "the turned box's corner";
  // The mask admits area 2 alone, so a hit also proves that the box kept its area.
  EXPECT_TRUE(NavMesh::SamplePosition({12, 0, 5}, hit, 0.1f, 1 << 2));
  auto* agent = world.FindObject("walker")->GetComponent<NavMeshAgent>();
  EXPECT_TRUE(agent->isOnNavMesh()) << "made before the mesh, placed on it when the section was read";
  EXPECT_FLOAT_EQ(agent->speed(), 5);
}

TEST_F(NavigationSceneTest, AMalformedSectionIsRefusedWithTheFileAndTheField) {
  struct Case {
    json navigation;
    // The start of the field path in the error. A closing colon pins it to the section as a whole,
    // since a deeper path would go on with a dot.
    std::string field;
  };
  // A dented outline, area 16, a tiny cell and a huge ground are reported against the whole
  // section; a negative size, a string for a number, the key agentHeight and a number for a list
  // are reported by their own path, with indices from 0.
  const Case cases[] = {
      {{{"walkable", json::array({{{"points", {{0, 0}, {4, 0}, {1, 1}, {0, 4}}}}})}}, "navigation:"},
      {{{"walkable", json::array({{{"points", {{0, 0}, {4, 0}, {0, 4}}}, {"area", 16}}})}}, "navigation:"},
      {{{"walkable", json::array({{{"center", {1, 1}}, {"size", {-1, 2}}}})}}, "navigation.walkable[0].size"},
      {{{"walkable", json::array({{{"points", {{0, 0}, {"a", 0}, {0, 4}}}}})}}, "navigation.walkable[0].points[1]"},
      {{{"walkable", json::array({{{"center", {1, 1}}, {"size", {2, 2}}}})}, {"cellSize", 0.001}},
       "navigation:"},
      {{{"walkable", json::array({{{"center", {0, 0}}, {"size", {90000, 90000}}}})}}, "navigation:"},
      {{{"walkable", json::array({{{"center", {1, 1}}, {"size", {2, 2}}}})}, {"agentHeight", 2}},
       "navigation.agentHeight"},
      {{{"obstacles", 3}}, "navigation.obstacles"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.navigation.dump());
    // A world and a log for each case, so that no earlier mesh or error can decide a later one.
    World fresh("fresh");
    World::Scope inner(fresh);
    LogCapture log;
    auto scene = Scene::Parse(SceneWith(c.navigation), "bad.json");
    fresh.Get<NavigationSystem>();
    fresh.LoadScene(*scene);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "bad.json: field " + c.field));
    EXPECT_EQ(fresh.Get<NavigationSystem>().mesh(), nullptr);
  }
}

}  // namespace
}  // namespace engine
