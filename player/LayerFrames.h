#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {
class FieldVisitor;
}

namespace kv {

// A layer's frames. It is written whole or emptied, never element by element,
// and counts its writes, so that a reader can tell a new list from the one it
// has seen without comparing them.
class LayerFrames {
 public:
  LayerFrames() = default;
  LayerFrames(const LayerFrames&) = default;
  // Another list's count says nothing of this one's: a copy is a write here.
  LayerFrames& operator=(const LayerFrames& other) { return *this = other.sprites_; }
  LayerFrames& operator=(std::vector<const engine::Sprite*> sprites) {
    sprites_ = std::move(sprites);
    ++writes_;
    return *this;
  }
  void clear() {
    sprites_.clear();
    ++writes_;
  }
  auto begin() const { return sprites_.begin(); }
  auto end() const { return sprites_.end(); }
  std::uint64_t writes() const { return writes_; }
  void Field(engine::FieldVisitor& visitor, std::string_view name);

 private:
  std::uint64_t writes_ = 0;  // first: read every frame, the list only on a change
  std::vector<const engine::Sprite*> sprites_;
};

}  // namespace kv
