/*
 * Proves that queries writing into caller-supplied buffers make no heap allocation. It replaces
 * the global operator new and delete for the whole program and counts allocations only while a
 * flag is set.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <new>

#include "PhysicsFixture.h"
#include "physics/Physics2D.h"

// This test program counts the allocations made while a test asks it to.
namespace {
bool counting = false;
long allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  if (counting) ++allocations;
  // Asks for at least one byte, since malloc(0) may return null and would then be mistaken for
  // exhausted memory.
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace engine {
namespace {

using QueryAllocations = PhysicsTest;

TEST_F(QueryAllocations, QueriesIntoBuffersAllocateNothing) {
  for (int i = 0; i < 300; ++i) {
    Box("box" + std::to_string(i), {static_cast<float>(i % 20), static_cast<float>(i / 20)}, {0.5f, 0.5f});
    Circle("zone" + std::to_string(i), {i % 20 + 0.5f, i / 20 + 0.5f}, 0.3f).isTrigger(true);
  }
  Frame();
  std::array<Collider2D*, 100> colliders{};
  std::array<RaycastHit2D, 250> hits{};
  auto queryAll = [&] {
    int found = Physics2D::OverlapCircleNonAlloc({10, 7}, 4, colliders);
    found += Physics2D::OverlapBoxNonAlloc({10, 7}, {6, 3}, 30, colliders);
    found += Physics2D::RaycastNonAlloc({-1, 0.2f}, {1, 0.7f}, hits);
    found += Physics2D::RaycastNonAlloc({-1, 0.2f}, {1, 0.7f}, std::span(hits).first(3), 12);
    found += Physics2D::Raycast({-1, 0.2f}, {1, 0.7f}) ? 1 : 0;
    found += Physics2D::GetRayIntersection(Ray({5, 5, -10}, {0.1f, 0, 1})) ? 1 : 0;
    return found;
  };
  // Runs once uncounted, so that storage grown on first use does not count; the minimum of 100
  // shows that the queries really find something.
  int warm = queryAll();
  ASSERT_GT(warm, 100);
  counting = true;
  int found = queryAll();
  // Switched off before the checks, because the test framework may allocate.
  counting = false;
  EXPECT_EQ(found, warm);
  EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace engine
