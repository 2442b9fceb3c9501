/*
 * Keeps the process-wide table of registered types and finds them by C++ type or by name. Add
 * creates the entries in a deque, and both maps point into it; appending to a deque does not move
 * its elements, so the TypeInfo pointers handed out stay valid.
 */
#include "engine/assets/Reflection.h"

#include <deque>
#include <unordered_map>

namespace engine {
namespace {

struct Registry {
  std::deque<TypeInfo> types;  // stable addresses
  std::unordered_map<std::type_index, TypeInfo*> byType;
  std::unordered_map<std::string, TypeInfo*> byName;
};

// Built on first use, so it is ready whichever registration runs first.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

std::pair<TypeInfo*, bool> Types::Add(std::type_index type, std::string name) {
  Registry& registry = TheRegistry();
  // A known type returns its old entry, even under a new name. A taken name throws before anything
  // is stored.
  if (auto found = registry.byType.find(type); found != registry.byType.end()) return {found->second, false};
  if (registry.byName.contains(name)) throw std::logic_error("two types registered under the name " + name);
  TypeInfo& info = registry.types.emplace_back();
  info.name = name;
  info.type = type;
  registry.byType.emplace(type, &info);
  registry.byName.emplace(std::move(name), &info);
  return {&info, true};
}

void Types::SetCreate(TypeInfo& info, std::function<std::unique_ptr<Object>()> create) {
  info.create = std::move(create);
}

const TypeInfo* Types::Find(std::string_view name) {
  Registry& registry = TheRegistry();
  auto found = registry.byName.find(std::string(name));
  return found == registry.byName.end() ? nullptr : found->second;
}

const TypeInfo* Types::Find(std::type_index type) {
  Registry& registry = TheRegistry();
  auto found = registry.byType.find(type);
  return found == registry.byType.end() ? nullptr : found->second;
}

std::vector<const TypeInfo*> Types::All() {
  std::vector<const TypeInfo*> all;
  for (const TypeInfo& info : TheRegistry().types) all.push_back(&info);
  return all;
}

}  // namespace engine
