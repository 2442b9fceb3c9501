/*
 * Takes cells from the pool, fills them with known bytes and gives them back, checking addresses
 * and contents on the way. Overlap is found in two ways: by sorting the live cells by address and
 * comparing neighbours, or by looking for a byte pattern that another cell's writes would have
 * destroyed. The last test reaches the pool through components of a world instead of calling it
 * directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "engine/scene/CellPool.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Addresses as integers can be subtracted, sorted and tested for alignment even when the cells do
// not belong to one array.
std::uintptr_t At(const void* cell) { return reinterpret_cast<std::uintptr_t>(cell); }

// The pool is the process's: each test takes sizes no other test uses, so
// that free cells of earlier tests do not blur what it sees.

TEST(CellPoolTest, CellsOfOneSizeComeInOrderAndFreedOnesAreReused) {
  constexpr std::size_t bytes = 1048;
  void* first = CellPool::Allocate(bytes, 8);
  void* second = CellPool::Allocate(bytes, 8);
  void* third = CellPool::Allocate(bytes, 8);
  EXPECT_EQ(At(second), At(first) + bytes);
  EXPECT_EQ(At(third), At(second) + bytes);
  CellPool::Free(second, bytes, 8);
  // The freed cell in the middle comes back before a fresh one is cut after the third.
  EXPECT_EQ(CellPool::Allocate(bytes, 8), second);
  for (void* cell : {first, second, third}) CellPool::Free(cell, bytes, 8);
}

TEST(CellPoolTest, EveryCellKeepsItsAlignment) {
  struct Case {
    std::size_t bytes, alignment;
  };
  // Enough of each to cross from the first block into the next.
  for (const Case c : {Case{64, 64}, Case{192, 64}, Case{320, 64}, Case{48, 16}, Case{40, 8}, Case{256, 128},
                       Case{CellPool::kLargestCell + 64, 64}}) {
    std::vector<void*> cells;
    // Goes on until 192 KiB are taken: 3072 cells of 64 bytes, or 615 of 320.
    for (std::size_t n = 0; n * c.bytes < 3 * 64 * 1024; ++n) {
      cells.push_back(CellPool::Allocate(c.bytes, c.alignment));
      std::memset(cells.back(), 0xab, c.bytes);
      EXPECT_EQ(At(cells.back()) % c.alignment, 0u) << c.bytes << " bytes aligned " << c.alignment;
    }
    for (void* cell : cells) CellPool::Free(cell, c.bytes, c.alignment);
  }
}

TEST(CellPoolTest, SizesApartNeverShareACell) {
  void* small = CellPool::Allocate(1056, 8);
  // Freed first, so that it is there to be handed out wrongly if 1056 and 1064 bytes shared one
  // list.
  CellPool::Free(small, 1056, 8);
  void* large = CellPool::Allocate(1064, 8);
  EXPECT_NE(large, small);
  // Live cells of neighbouring sizes never overlap.
  std::vector<std::pair<std::uintptr_t, std::size_t>> live{{At(large), 1064}};
  for (int round = 0; round < 200; ++round)
    for (std::size_t bytes : {1056u, 1064u, 1072u}) live.emplace_back(At(CellPool::Allocate(bytes, 8)), bytes);
  // Pairs sort by address first, so comparing each cell's end with the next cell's start is enough
  // to rule out an overlap among all 601.
  std::sort(live.begin(), live.end());
  for (std::size_t i = 1; i < live.size(); ++i)
    EXPECT_LE(live[i - 1].first + live[i - 1].second, live[i].first);
  for (const auto& [at, bytes] : live) CellPool::Free(reinterpret_cast<void*>(at), bytes, 8);
}

TEST(CellPoolTest, ALiveCellOutlastsTheCellsAroundIt) {
  constexpr std::size_t bytes = 1080;
  auto* kept = static_cast<unsigned char*>(CellPool::Allocate(bytes, 8));
  std::memset(kept, 0x5a, bytes);
  // Past several blocks, up to the huge ones, and every other cell let go.
  std::vector<void*> others;
  // 6 MiB / 1080 bytes gives 5825 cells.
  for (std::size_t n = 0; n < 6 * 1024 * 1024 / bytes; ++n) others.push_back(CellPool::Allocate(bytes, 8));
  for (void* cell : others) {
    // Written before it is freed: a cell that overlapped the kept one would wipe out its 0x5a
    // bytes.
    std::memset(cell, 0x11, bytes);
    CellPool::Free(cell, bytes, 8);
  }
  EXPECT_TRUE(std::all_of(kept, kept + bytes, [](unsigned char b) { return b == 0x5a; }));
  std::memset(kept, 0, bytes);
  CellPool::Free(kept, bytes, 8);
}

TEST(CellPoolTest, ThreadsTakeAndGiveBackCellsAtOnce) {
  constexpr std::size_t sizes[] = {1096, 1104, 64 * 9};
  // Each thread fills its cells with its own mark and checks it before giving a cell back, so a
  // cell handed to two threads at once shows a foreign mark. The result is returned and checked
  // after the threads have joined.
  auto work = [&](unsigned char mark) {
    std::vector<std::pair<unsigned char*, std::size_t>> held;
    bool intact = true;
    for (int n = 0; n < 20000; ++n) {
      // Two steps of three take a cell and the third gives one back, until 64 are held; from then
      // on a full list forces a return first.
      if (held.size() < 64 && n % 3 != 2) {
        const std::size_t bytes = sizes[n % 3];
        auto* cell = static_cast<unsigned char*>(CellPool::Allocate(bytes, 64));
        std::memset(cell, mark, bytes);
        held.emplace_back(cell, bytes);
      } else if (!held.empty()) {
        auto [cell, bytes] = held[n % held.size()];
        intact = intact && std::all_of(cell, cell + bytes, [&](unsigned char b) { return b == mark; });
        CellPool::Free(cell, bytes, 64);
        // The last entry fills the gap, so nothing shifts; cell and bytes are copies and stay
        // valid.
        held[n % held.size()] = held.back();
        held.pop_back();
      }
    }
    for (auto [cell, bytes] : held) CellPool::Free(cell, bytes, 64);
    return intact;
  };
  // Chars, not bools: a vector of bool packs its elements into shared bytes, and threads writing
  // neighbouring ones would race.
  std::vector<char> intact(6);
  std::vector<std::thread> threads;
  for (unsigned char t = 0; t < 6; ++t)
    threads.emplace_back([&, t] { intact[t] = work(static_cast<unsigned char>(t + 1)); });
  for (auto& thread : threads) thread.join();
  for (char ok : intact) EXPECT_TRUE(ok);
}

// The 72 bytes of payload do not fit in one 64-byte unit, so the size rounds up to a multiple of
// 64 of at least 128.
struct alignas(64) WideComponent : Component {
  char payload[72] = {};
};
struct PlainComponent : Component {
  int value = 7;
};

// Destroyed through the base, each component gives back the size it took: a
// wrong size would hand a later component a cell that overlaps a live one.
TEST(CellPoolTest, ComponentsOfEveryLayoutGoInAndOutThroughTheirBase) {
  World world{"cells"};
  std::vector<std::pair<std::uintptr_t, std::size_t>> live;
  for (int n = 0; n < 300; ++n) {
    SceneObject& object = world.CreateObject("object");
    auto& wide = object.AddComponent<WideComponent>();
    auto& plain = object.AddComponent<PlainComponent>();
    EXPECT_EQ(At(&wide) % 64, 0u);
    // Destroys the objects 1, 4, up to 199, which is 67 of them, while later ones are still being
    // made and can take their cells. The other 233 stay alive and give 466 cells to compare.
    if (n % 3 == 1 && n < 200) {
      world.DestroyImmediate(object);
    } else {
      live.emplace_back(At(&wide), sizeof(WideComponent));
      live.emplace_back(At(&plain), sizeof(PlainComponent));
    }
  }
  std::sort(live.begin(), live.end());
  for (std::size_t i = 1; i < live.size(); ++i)
    EXPECT_LE(live[i - 1].first + live[i - 1].second, live[i].first);
}

}  // namespace
}  // namespace engine
