#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/text/StableHash.h"
#include "ui/events/UiEvent.h"

namespace engine {
class Collider2D;
}

namespace kv {

class NavMeshAgent2D;

// Small operations on texts and lists that every subsystem shares. No state.
class Extensions {
 public:
  // The 32-bit identity of a definition name: the name hash of the wire (h = 23,
  // then h = h * 31 + unit for every UTF-16 code unit, wrapping). It is part of
  // saved data too, so it never depends on platform, process or seed.
  static constexpr std::int32_t GetStableHashCode(std::string_view text) { return engine::StableHash(text); }

  // `value` as a decimal integer with an optional sign, blanks (space, tab,
  // line breaks, form feed) allowed around it. Anything else, and any value
  // out of range, gives `errVal`. Never depends on the locale.
  static std::int32_t ToInt(std::string_view value, std::int32_t errVal = 0);
  static std::int64_t ToLong(std::string_view value, std::int64_t errVal = 0);

  // True when some element occurs more than once. Elements must be hashable.
  template <class Container>
  static bool HasDuplicates(const Container& list) {
    std::unordered_set<typename Container::value_type> distinct;
    for (const auto& element : list) {
      if (!distinct.insert(element).second) return true;
    }
    return false;
  }

  // Every key that two or more elements share, each once, in the order in
  // which the key first appears. `keySelector` is anything std::invoke takes
  // (a lambda, a pointer to a member); keys must be hashable.
  template <class Container, class KeySelector>
  static auto FindDuplicates(const Container& list, KeySelector keySelector) {
    using Key = std::remove_cvref_t<std::invoke_result_t<KeySelector&, const typename Container::value_type&>>;
    std::vector<Key> keysInFirstOrder;
    std::unordered_map<Key, std::size_t> counts;
    for (const auto& element : list) {
      auto [entry, inserted] = counts.try_emplace(std::invoke(keySelector, element), 0);
      if (inserted) keysInFirstOrder.push_back(entry->first);
      ++entry->second;
    }
    std::vector<Key> duplicates;
    for (auto& key : keysInFirstOrder) {
      if (counts.at(key) > 1) duplicates.push_back(std::move(key));
    }
    return duplicates;
  }

  // Makes `handler` the one listener that code gives the UI event: those code added
  // before go, those of the event's template stay. Windows rebind their buttons
  // this way every frame.
  template <class... Args, class Handler>
  static void SetListener(ui::UiEvent<Args...>& event, Handler&& handler) {
    event.RemoveAllListeners();
    event.AddListener(std::forward<Handler>(handler));
  }

  // The point of the collider's bounding box nearest to `position` (at depth 0),
  // as its x and y.
  static engine::Vector2 ClosestPointOnBounds(const engine::Collider2D& collider, engine::Vector2 position);

  // The two below go with the navigation agent and are defined in player/
  // (ExtensionsNavigation.cpp); a program that calls them links kv_player.
  // A reachable point for the agent near `destination`: the end of a path there;
  // else the end of a path to the mesh point nearest to it within twice the
  // agent's speed; else where the agent stands. Without an agent, `destination`.
  static engine::Vector2 NearestValidDestination(NavMeshAgent2D* agent, engine::Vector2 destination);
  // Stops the agent: drops its path and zeroes its velocity. Nothing without an agent.
  static void ResetMovement(NavMeshAgent2D* agent);
};

}  // namespace kv
