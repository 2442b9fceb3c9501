#pragma once

#include "engine/scene/Object.h"

namespace engine {
class Template;
}

namespace kv {

// Where the drops come from: the object template "Templates/Item" of the
// resources folder, loaded on first use and kept while that folder stands. A
// failed load is tried again on the next use.
class AddonItemDrop {
 public:
  static const engine::Template* ItemPrefab();

 private:
  static inline engine::Ref<const engine::Template> cache;
};

}  // namespace kv
