#pragma once

#include <SDL.h>

#include <string>
#include <unordered_map>

#include "engine/math/Bounds.h"
#include "engine/scene/Object.h"
#include "render/text/TextLayout.h"

namespace engine {

class GlyphAtlas;
class FontLibrary;
class TextLabel;
struct ViewTransform;

// Draws the world's text labels (names, levels, damage numbers) centred on their
// objects; a label's font size is its line height in world units. Each label is
// laid out again only when its text or its size on screen changes.
class WorldTextRenderer {
 public:
  WorldTextRenderer(SDL_Renderer* renderer, FontLibrary& fonts, GlyphAtlas& atlas);

  Bounds BoundsOf(const TextLabel& label) const;
  void Draw(const TextLabel& label, const ViewTransform& view);
  // Forgets the layouts of labels that are gone.
  void Sweep();
  std::size_t layoutsBuilt() const { return built_; }

 private:
  struct Cached {
    Ref<TextLabel> label;
    std::string text;
    int size = 0;
    TextLayout layout;
  };
  SDL_Renderer* renderer_;
  FontLibrary& fonts_;
  GlyphAtlas& atlas_;
  std::unordered_map<const TextLabel*, Cached> cache_;
  std::vector<TextRun> runs_;
  std::size_t built_ = 0;
};

}  // namespace engine
