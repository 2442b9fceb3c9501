#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/definitions/MissingDefinition.h"
#include "core/definitions/ScriptableObjectNonAlloc.h"
#include "engine/assets/Resources.h"
#include "engine/scene/Object.h"

namespace kv {

// The untyped half of a definition dictionary: building it from the resources
// folder, its error texts, and knowing when the folder changed under it.
class DefinitionIndex {
 public:
  using Entries = std::unordered_map<std::int32_t, const ScriptableObjectNonAlloc*>;

  // `kind` is the definition class ("ScriptableItem"), `example` the asset name
  // its duplicate advice uses ("Ring").
  DefinitionIndex(std::string kind, std::string example);

  // Whether the last build still stands for the resources folder (the folder
  // was not changed or reloaded since).
  bool Current() const;

  // Loads the definitions and keys them by the stable hash of their names. A
  // definition that cannot be loaded (a malformed file, a reference to nothing)
  // is left out and logged once, at error level; the others stand. Names shared
  // by several definitions and names whose hashes collide are logged once too,
  // and leave the entries empty until the folder changes: every lookup then
  // reports the hash as missing.
  using Load = std::function<std::vector<const ScriptableObjectNonAlloc*>(const engine::Resources::Refused&)>;
  Entries Build(const Load& load);

  // "There is no <kind> with hash=<hash>. Make sure that ..."
  MissingDefinition Missing(std::int32_t hash) const;

 private:
  std::string kind_;
  std::string example_;
  bool built_ = false;
  std::filesystem::path builtFrom_;
  // The lifetime of one loaded definition: it ends when the folder is reloaded,
  // and with it every pointer the entries hold.
  std::shared_ptr<engine::Lifetime> watched_;
};

}  // namespace kv
