#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "tests/support/NetTestWorlds.h"

namespace engine::nettest {
namespace {

// Numbers of one ten are of one kind.
struct SameTen {
  bool operator()(std::int32_t a, std::int32_t b) const { return a / 10 == b / 10; }
};
using TensList = SyncList<std::int32_t, SameTen>;

class TensUnit : public NetworkBehaviour {
 public:
  TensList tens{this};
};

// Every change moves the list's version and the owner's state version; only a
// Set within the element's kind leaves the owner's kinds version, and a Set of
// an equal element is no change at all.
TEST(SyncListKindsTest, OnlyASetWithinTheKindLeavesTheKindsVersion) {
  const struct {
    const char* name;
    std::function<void(TensList&)> change;
    bool changes, changesKind;
  } cases[] = {
      {"a Set within the kind", [](TensList& l) { l.Set(0, 12); }, true, false},
      {"a Set of another kind", [](TensList& l) { l.Set(0, 21); }, true, true},
      {"a Set of an equal element", [](TensList& l) { l.Set(0, 11); }, false, false},
      {"an Add", [](TensList& l) { l.Add(15); }, true, true},
      {"an Insert", [](TensList& l) { l.Insert(1, 15); }, true, true},
      {"a Remove", [](TensList& l) { l.RemoveAt(1); }, true, true},
      {"a Clear", [](TensList& l) { l.Clear(); }, true, true},
  };
  NetTestWorlds net;
  for (const auto& c : cases) {
    TensUnit& unit = net.serverWorld.CreateObject("Tens").AddComponent<TensUnit>();
    unit.tens.Add(11);
    unit.tens.Add(25);
    const std::uint64_t version = unit.tens.version();
    const std::uint64_t state = unit.stateVersion();
    const std::uint32_t kinds = unit.kindsVersion();
    c.change(unit.tens);
    EXPECT_EQ(unit.tens.version() != version, c.changes) << c.name;
    EXPECT_EQ(unit.stateVersion() != state, c.changes) << c.name;
    EXPECT_EQ(unit.kindsVersion() != kinds, c.changesKind) << c.name;
  }
}

// A client's copy read whole has new elements of any kind.
TEST(SyncListKindsTest, AWholeListReadMovesTheKindsVersion) {
  NetTestWorlds net;
  net.ConnectAll();
  TestUnit& unit = net.SpawnUnit(nullptr);
  unit.items.Add(4);
  net.Step();
  const TestUnit* copy = net.ClientComponent<TestUnit>(0, unit.netId());
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->items.items(), std::vector<std::int32_t>{4});
  EXPECT_GT(copy->kindsVersion(), 0u);
}

}  // namespace
}  // namespace engine::nettest
