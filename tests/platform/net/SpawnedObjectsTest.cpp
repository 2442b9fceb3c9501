#include <gtest/gtest.h>

#include <cstdint>

#include "engine/scene/World.h"
#include "net/NetworkIdentity.h"
#include "net/SpawnedObjects.h"

namespace engine {
namespace {

// Ids found by place and ids kept only in the tree give the same answers,
// before and after the places grow over ids that were in the tree alone.
TEST(SpawnedObjectsTest, FindsEveryIdHeldAndNoneElseAsThePlacesGrow) {
  World world("spawned");
  SpawnedObjects spawned(world);
  NetworkIdentity& one = world.CreateObject("one").AddComponent<NetworkIdentity>();
  NetworkIdentity& other = world.CreateObject("other").AddComponent<NetworkIdentity>();
  constexpr std::uint32_t kFar = 4'000'000'000u, kAhead = 3'500;
  spawned.Add(kFar, one);
  spawned.Add(kAhead, other);
  for (std::uint32_t id = 1; id < 3'000; ++id) {
    spawned.Add(id, id % 2 ? one : other);
    ASSERT_EQ(spawned.Find(kAhead), &other) << "after adding " << id;
  }
  spawned.Remove(2);
  spawned.Remove(kAhead);
  spawned.Add(4, one);
  const struct {
    std::uint32_t id;
    NetworkIdentity* found;
  } cases[] = {
      {0, nullptr}, {1, &one},     {2, nullptr},   {3, &one},       {4, &one},
      {2'999, &one}, {3'000, nullptr}, {kAhead, nullptr}, {kFar, &one}, {kFar - 1, nullptr},
  };
  for (const auto& c : cases) EXPECT_EQ(spawned.Find(c.id), c.found) << c.id;
  EXPECT_EQ(spawned.size(), 2'999u);
}

}  // namespace
}  // namespace engine
