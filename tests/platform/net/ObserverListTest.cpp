/*
 * Checks that an ObserverList stays sorted by connection id and holds one entry per id through
 * adds, removals by iterator or by id, and a clear. Connection(i) turns the address of a slot into
 * a distinct pointer, and Listed copies the list out so that a whole sequence is compared at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "net/ObserverList.h"

namespace engine {
namespace {

using Entries = std::vector<std::pair<int, NetworkConnection*>>;

// Stand-ins for connections: only their addresses are compared.
char slots[8];
NetworkConnection* Connection(int i) { return reinterpret_cast<NetworkConnection*>(&slots[i]); }

Entries Listed(const ObserverList& list) { return {list.begin(), list.end()}; }

// A send goes to the observers in connection id order, however they came, and
// one that observes already keeps its entry.
TEST(ObserverListTest, KeepsConnectionIdOrderPastTheOneHeldInline) {
  const struct {
    const char* name;
    std::vector<int> added;
  } cases[] = {
      {"one", {4}},
      {"ascending", {1, 2, 3, 4, 5}},
      {"descending", {5, 4, 3, 2, 1}},
      {"mixed, with repeats", {3, 1, 3, 5, 2, 1, 4}},
  };
  for (const auto& c : cases) {
    ObserverList list;
    std::vector<int> expected;
    for (int id : c.added) {
      const bool isNew = std::find(expected.begin(), expected.end(), id) == expected.end();
      // A repeated id is offered with Connection(0), a pointer that no case expects: if Add
      // replaced the old entry, the comparison with Connection(id) below would show it.
      EXPECT_EQ(list.Add(id, Connection(isNew ? id : 0)), isNew) << c.name << " id " << id;
      if (isNew) expected.push_back(id);
    }
    std::sort(expected.begin(), expected.end());
    Entries wanted;
    for (int id : expected) wanted.emplace_back(id, Connection(id));
    EXPECT_EQ(Listed(list), wanted) << c.name;
    EXPECT_EQ(list.size(), wanted.size()) << c.name;
  }
}

TEST(ObserverListTest, RemovingWhileWalkingKeepsTheRest) {
  ObserverList list;
  for (int id : {1, 2, 3, 4}) list.Add(id, Connection(id));
  // Remove gives back the iterator to go on from, so the loop steps forward itself just when it
  // keeps an entry. The last id, 4, is removed too, so that iterator may be the end.
  for (auto it = list.begin(); it != list.end();) it = it->first % 2 == 0 ? list.Remove(it) : it + 1;
  EXPECT_EQ(Listed(list), (Entries{{1, Connection(1)}, {3, Connection(3)}}));

  list.Remove(7);  // not there
  list.Remove(1);
  EXPECT_EQ(Listed(list), (Entries{{3, Connection(3)}}));
  list.Clear();
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(list.Add(2, Connection(2)));
  EXPECT_TRUE(list.Add(1, Connection(1)));
  EXPECT_EQ(Listed(list), (Entries{{1, Connection(1)}, {2, Connection(2)}}));
}

}  // namespace
}  // namespace engine
