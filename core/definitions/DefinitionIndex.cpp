/*
 * Builds the table from name hash to definition that DefinitionDictionary caches, and tells it
 * when that table is out of date. Build records what it was built from, and Current compares that
 * with the present state. Duplicate names or colliding hashes leave the table empty, with the
 * cause logged.
 */
#include "core/definitions/DefinitionIndex.h"

#include "core/support/Extensions.h"
#include "engine/runtime/Log.h"
#include "engine/assets/Resources.h"

namespace kv {

DefinitionIndex::DefinitionIndex(std::string kind, std::string example)
    : kind_(std::move(kind)), example_(std::move(example)) {}

bool DefinitionIndex::Current() const {
  if (!built_) return false;
  // With definitions loaded, the first one's lifetime decides; the folder is compared only when
  // the load gave none.
  if (watched_) return watched_->alive;
  return builtFrom_ == engine::Resources::root();
}

DefinitionIndex::Entries DefinitionIndex::Build(const Load& load) {
  // Set before loading, so a failed load counts as built and is not repeated on each lookup until
  // the resources root changes.
  built_ = true;
  builtFrom_ = engine::Resources::root();
  watched_.reset();

  // One bad file costs its own definition, not every other one.
  const auto leaveOut = [this](const engine::AssetError& error) {
    engine::Log::Error(std::string(error.what()) + " (left out of the " + kind_ + "s)");
  };
  std::vector<const ScriptableObjectNonAlloc*> definitions;
  try {
    definitions = load(leaveOut);
  } catch (const engine::AssetError& error) {
    engine::Log::Error(error.what());
    return {};
  }
  // Taken before the duplicate check, so a rejected set is not rebuilt while its first definition
  // lives.
  if (!definitions.empty()) watched_ = definitions.front()->lifetime();

  const auto duplicates =
      Extensions::FindDuplicates(definitions, [](const ScriptableObjectNonAlloc* d) { return d->name(); });
  for (const std::string& name : duplicates) {
    engine::Log::Error("Resources folder contains multiple " + kind_ + "s with the name " + name +
                       ". If you are using subfolders like 'Warrior/" + example_ + "' and 'Archer/" + example_ +
                       "', then rename them to 'Warrior/(Warrior)" + example_ + "' and 'Archer/(Archer)" + example_ +
                       "' instead.");
  }
  // One repeated name rejects the whole set, since a lookup could not tell the two apart.
  if (!duplicates.empty()) return {};

  Entries entries;
  for (const ScriptableObjectNonAlloc* definition : definitions) {
    const std::int32_t hash = Extensions::GetStableHashCode(definition->name());
    auto [placed, fresh] = entries.emplace(hash, definition);
    // Names are distinct by now, so a hash already placed means two different names collide.
    if (!fresh) {
      engine::Log::Error("Resources folder contains " + kind_ + "s whose names share the hash " + std::to_string(hash) +
                         ": " + placed->second->name() + " and " + definition->name() + ". Rename one of them.");
      return {};
    }
  }
  return entries;
}

MissingDefinition DefinitionIndex::Missing(std::int32_t hash) const {
  return MissingDefinition("There is no " + kind_ + " with hash=" + std::to_string(hash) + ". Make sure that all " +
                           kind_ + "s are in the Resources folder so they are loaded properly.");
}

}  // namespace kv
