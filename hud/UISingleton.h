#pragma once

#include "engine/scene/Object.h"

namespace kv {

// The single instance of a dialog that others reach by type: the first one
// created, replaced by a later one only once it has been destroyed.
template <class T>
class UISingleton {
 public:
  static inline engine::Ref<T> singleton;

 protected:
  static void Claim(T& created) {
    if (!singleton) singleton = created;
  }
};

}  // namespace kv
