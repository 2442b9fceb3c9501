#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/definitions/DefinitionIndex.h"
#include "core/definitions/ScriptableObjectNonAlloc.h"
#include "engine/assets/Resources.h"

namespace kv {

// The definitions of one kind by the stable hash of their names, loaded from
// the whole resources folder on first use and read only afterwards.
template <class T>
class DefinitionDictionary {
 public:
  using Entries = std::unordered_map<std::int32_t, const T*>;

  DefinitionDictionary(std::string kind, std::string example) : index_(std::move(kind), std::move(example)) {}

  const Entries& entries() {
    if (!index_.Current()) {
      entries_.clear();
      for (const auto& [hash, definition] : index_.Build(&LoadAll))
        entries_.emplace(hash, static_cast<const T*>(definition));
    }
    return entries_;
  }

  // The definition, or none.
  const T* Find(std::int32_t hash) {
    const Entries& all = entries();
    auto found = all.find(hash);
    return found == all.end() ? nullptr : found->second;
  }

  // The definition; raises MissingDefinition when there is none.
  const T& Get(std::int32_t hash) {
    if (const T* definition = Find(hash)) return *definition;
    throw index_.Missing(hash);
  }

 private:
  static std::vector<const ScriptableObjectNonAlloc*> LoadAll(const engine::Resources::Refused& refused) {
    std::vector<const T*> loaded = engine::Resources::LoadAllLoadable<T>(refused);
    return {loaded.begin(), loaded.end()};
  }

  DefinitionIndex index_;
  Entries entries_;
};

}  // namespace kv
