/*
 * Finds the methods of a reflected type whose names start with a prefix, and stores each answer,
 * even an empty one, by type and prefix. A repeated request gets the stored vector without another
 * walk over the type and its bases.
 */
#include <map>
#include <string>

#include "core/support/Utils.h"

namespace kv {
namespace {

struct HookKey {
  const engine::TypeInfo* type;
  std::string prefix;
};

struct HookKeyLess {
  using is_transparent = void;
  // Templated so that a HookQuery can be compared with a stored HookKey; a hit then builds no
  // std::string.
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    if (a.type != b.type) return a.type < b.type;
    return std::string_view(a.prefix) < std::string_view(b.prefix);
  }
};

struct HookQuery {
  const engine::TypeInfo* type;
  std::string_view prefix;
};

// Main thread only, like every caller.
std::map<HookKey, std::vector<const engine::MethodInfo*>, HookKeyLess>& Lookup() {
  static std::map<HookKey, std::vector<const engine::MethodInfo*>, HookKeyLess> lookup;
  return lookup;
}

}  // namespace

const std::vector<const engine::MethodInfo*>& Utils::GetMethodsByPrefix(const engine::TypeInfo& type,
                                                                        std::string_view methodPrefix) {
  auto& lookup = Lookup();
  if (auto found = lookup.find(HookQuery{&type, methodPrefix}); found != lookup.end()) return found->second;
  std::vector<const engine::MethodInfo*> methods;
  for (const engine::MethodInfo& method : type.methods)
    if (method.name.starts_with(methodPrefix)) methods.push_back(&method);
  // Inherited methods follow the type's own, nearest base first; a base's static and private ones
  // are left out.
  for (const engine::TypeInfo* base = type.base; base; base = base->base)
    for (const engine::MethodInfo& method : base->methods)
      if (!method.isStatic && !method.isPrivate && method.name.starts_with(methodPrefix))
        methods.push_back(&method);
  // Map nodes do not move, so references returned earlier survive this insertion.
  return lookup.emplace(HookKey{&type, std::string(methodPrefix)}, std::move(methods)).first->second;
}

}  // namespace kv
