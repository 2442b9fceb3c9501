/*
 * Checks how synchronised variables get their dirty bits, how their state is written and read, and
 * when their hooks run. The component classes declare variables at several levels of inheritance,
 * each level with a SyncVarLevel ahead of its variables. The tests change a component on the
 * server's side, serialise it whole or as a delta, and feed the bytes to a second component of the
 * same class. No network takes part: both components live in one world.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/Clock.h"
#include "engine/scene/World.h"
#include "net/NetworkObjectRef.h"
#include "net/SyncVar.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The level marker stands before the variables because members are constructed in order, and each
// variable needs its level to exist when it is made. Three variables here make the next level's
// bits start at 3.
class Base : public NetworkBehaviour {
  SyncVarLevel<Base, NetworkBehaviour> syncVarLevel{this};

 public:
  SyncVar<std::int32_t> a{this};
  SyncVar<std::string> b{this, "b"};
  // Starts at 3 and calls OnC with the old and new value when a read changes it.
  SyncVar<std::uint8_t> c{this, 3, &Base::OnC};
  void OnC(std::uint8_t oldValue, std::uint8_t newValue) { cChanges.emplace_back(oldValue, newValue); }
  std::vector<std::pair<int, int>> cChanges;
};

class Derived : public Base {
  SyncVarLevel<Derived, Base> syncVarLevel{this};

 public:
  SyncVar<double> d{this};
  SyncVar<bool> e{this};
};

// Under a class with two variables, the bits start at 2 again.
class Grandchild : public Derived {
  SyncVarLevel<Grandchild, Derived> syncVarLevel{this};

 public:
  SyncVar<std::int16_t> f{this};
};

// A class without variables counts 0 for its children.
class Quiet : public Derived {};
// Quiet lies between this class and Derived and declares no variables, so g starts at bit 0
// although five variables stand above it.
class UnderQuiet : public Quiet {
  SyncVarLevel<UnderQuiet, Quiet> syncVarLevel{this};

 public:
  SyncVar<std::int32_t> g{this};
};

// Has no SyncVarLevel at all, so its variable finds no level to belong to and construction throws.
class Misplaced : public NetworkBehaviour {
 public:
  SyncVar<std::int32_t> early{this};
};

// A variable finds its component by its distance from it: one made apart is refused.
class Detached : public NetworkBehaviour {
  SyncVarLevel<Detached, NetworkBehaviour> syncVarLevel{this};

 public:
  std::unique_ptr<SyncVar<std::int32_t>> apart = std::make_unique<SyncVar<std::int32_t>>(this);
};

class SyncVarTest : public testing::Test {
 protected:
  template <class T>
  T& Make() {
    return world.CreateObject("Unit").AddComponent<T>();
  }
  static Bytes Serialized(NetworkBehaviour& component, bool initialState) {
    NetworkWriter writer;
    component.OnSerialize(writer, initialState);
    return {writer.bytes().begin(), writer.bytes().end()};
  }

  ManualClock clock;
  World world{"syncvars", clock};
};

// A level starts at the number of variables its direct parent declares, not at the total above it.
// Derived starts after Base's three, at 0x8; Grandchild starts after Derived's two, at 0x4, a bit
// that c has as well. Bits are therefore not unique across a deep hierarchy.
TEST_F(SyncVarTest, EachClassLevelNumbersFromWhatItsParentDeclares) {
  auto& grandchild = Make<Grandchild>();
  EXPECT_EQ(grandchild.a.dirtyBit(), 0x1u);
  EXPECT_EQ(grandchild.b.dirtyBit(), 0x2u);
  EXPECT_EQ(grandchild.c.dirtyBit(), 0x4u);
  EXPECT_EQ(grandchild.d.dirtyBit(), 0x8u);
  EXPECT_EQ(grandchild.e.dirtyBit(), 0x10u);
  EXPECT_EQ(grandchild.f.dirtyBit(), 0x4u);
  EXPECT_EQ(Make<UnderQuiet>().g.dirtyBit(), 0x1u);
}

TEST_F(SyncVarTest, AMisplacedVariableIsAFault) {
  EXPECT_THROW(Misplaced(), std::logic_error);
  EXPECT_THROW(Detached(), std::logic_error);
}

TEST_F(SyncVarTest, InitialStateWritesEveryLevelInOrderWithoutMask) {
  auto& unit = Make<Derived>();
  unit.a = 0x01020304;
  unit.d = 1.0;
  // In order: a in four bytes, low byte first; b as its size plus one (2, 0) and 'b'; c as 3; d as
  // the eight bytes of 1.0; e as 0.
  EXPECT_EQ(Serialized(unit, true), (Bytes{4, 3, 2, 1, 2, 0, 'b', 3, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0}));
}

TEST_F(SyncVarTest, DeltaWritesTheWholeMaskAtEveryLevelThenTheLevelsSetVariables) {
  auto& unit = Make<Derived>();
  unit.b = "x";
  unit.e = true;
  // b has bit 0x2 and e has 0x10, which together make 0x12.
  EXPECT_EQ(unit.syncVarDirtyBits(), 0x12u);
  const Bytes mask = {0x12, 0, 0, 0, 0, 0, 0, 0};
  Bytes expected = mask;
  expected.insert(expected.end(), {2, 0, 'x'});
  // The second level repeats the full mask, b's bit included, though b was written at the first
  // level. A reader has to take eight mask bytes at every level.
  expected.insert(expected.end(), mask.begin(), mask.end());
  expected.push_back(1);
  EXPECT_EQ(Serialized(unit, false), expected);
}

TEST_F(SyncVarTest, MarksDirtyOnlyWhenTheValueChanges) {
  auto& unit = Make<Base>();
  unit.b = std::string("b");  // same content
  unit.a = 0;
  EXPECT_EQ(unit.syncVarDirtyBits(), 0u);
  unit.a = 5;
  EXPECT_EQ(unit.syncVarDirtyBits(), 0x1u);

  class Targeting : public NetworkBehaviour {
    SyncVarLevel<Targeting, NetworkBehaviour> syncVarLevel{this};

   public:
    SyncVar<NetworkObjectRef> target{this};
    SyncVar<float> speed{this};
  };
  auto& targeting = Make<Targeting>();
  // The first assignment sets the bit and the clear removes it; assigning an equal reference
  // afterwards must leave the mask at 0.
  targeting.target = NetworkObjectRef(7);
  targeting.ClearAllDirtyBits();
  targeting.target = NetworkObjectRef(7);
  targeting.speed = 0.0f;
  EXPECT_EQ(targeting.syncVarDirtyBits(), 0u);
  targeting.speed = -0.0f;  // equal to 0: no change
  EXPECT_EQ(targeting.syncVarDirtyBits(), 0u);
}

TEST_F(SyncVarTest, ReadingADeltaRunsHooksForChangedValuesOnly) {
  auto& server = Make<Base>();
  auto& client = Make<Base>();
  server.a = 9;
  server.c = 3;  // unchanged
  // Marks c by hand, so the delta carries a value equal to the one the client already holds.
  server.SetDirtyBit(server.c.dirtyBit());
  const Bytes delta = Serialized(server, false);
  NetworkReader reader(delta);
  client.OnDeserialize(reader, false);
  EXPECT_EQ(client.a.get(), 9);
  EXPECT_TRUE(client.cChanges.empty());

  server.c = 8;
  const Bytes next = Serialized(server, false);
  NetworkReader again(next);
  client.OnDeserialize(again, false);
  // The one entry is the step from 3 to 8; the earlier delta, which carried c as 3, ran no hook.
  EXPECT_EQ(client.cChanges, (std::vector<std::pair<int, int>>{{3, 8}}));
}

TEST_F(SyncVarTest, ARefusedStateChangesNothing) {
  auto& server = Make<Derived>();
  auto& client = Make<Derived>();
  server.a = 1;
  server.b = "changed";
  server.e = true;
  Bytes delta = Serialized(server, false);
  // The cut falls on the very last byte, after a and b have been read in full. That both keep
  // their old values shows that nothing is applied until the whole state has been read.
  delta.pop_back();  // e is missing
  NetworkReader reader(delta);
  EXPECT_THROW(client.OnDeserialize(reader, false), EndOfDataError);
  EXPECT_EQ(client.a.get(), 0);
  EXPECT_EQ(client.b.get(), "b");
  Bytes whole = Serialized(server, true);
  NetworkReader full(whole);
  client.OnDeserialize(full, true);
  EXPECT_EQ(client.b.get(), "changed");
  EXPECT_TRUE(client.e.get());
}

// A delta applies what it carries, at every level, however the reads before it
// went: one refused read leaves nothing behind for a later one to apply.
TEST_F(SyncVarTest, EachDeltaAppliesWhatItCarriesAtEveryLevel) {
  auto& client = Make<Derived>();
  const struct {
    const char* name;
    void (*change)(Derived&);
    bool truncated;
  } cases[] = {
      {"first level", [](Derived& u) { u.a = 4; }, false},
      {"second level", [](Derived& u) { u.d = 2.5; }, false},
      {"refused", [](Derived& u) { u.a = 6; u.e = true; }, true},
      {"after the refused one", [](Derived& u) { u.c = 9; }, false},
      {"both levels", [](Derived& u) { u.b = "both"; u.e = true; }, false},
  };
  for (const auto& c : cases) {
    // A new server component for each case makes its delta hold that case's change alone, while
    // the one client gathers them all.
    auto& server = Make<Derived>();
    c.change(server);
    Bytes delta = Serialized(server, false);
    if (c.truncated) delta.pop_back();
    NetworkReader reader(delta);
    if (c.truncated) EXPECT_THROW(client.OnDeserialize(reader, false), EndOfDataError) << c.name;
    else client.OnDeserialize(reader, false);
  }
  // The refused delta carried a = 6, and no later one touches a, so 4 from the first case must
  // remain.
  EXPECT_EQ(client.a.get(), 4) << "nothing of the refused read";
  EXPECT_EQ(client.b.get(), "both");
  EXPECT_EQ(client.d.get(), 2.5);
  EXPECT_TRUE(client.e.get()) << "came later, in a read of its own";
  EXPECT_EQ(client.cChanges, (std::vector<std::pair<int, int>>{{3, 9}}));
}

}  // namespace
}  // namespace engine
