#pragma once

#include <string>
#include <unordered_map>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/scene/Object.h"
#include "ui/text/RichText.h"
#include "ui/text/TextLayout.h"

namespace engine {

class GlyphAtlas;
class FontLibrary;
class TextLabel;
struct ViewTransform;

// Draws the world's text labels (names, levels, damage numbers) centred on their
// objects, with the UI's rich text; a label's font size is its line height in
// world units. A label is parsed and laid out again only when its text or its
// size on screen changes.
class WorldTextRenderer {
 public:
  WorldTextRenderer(FontLibrary& fonts, GlyphAtlas& atlas);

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
    ui::StyledText styled;
    ui::TextLayout layout;
  };
  // The laid-out text centred at (x, y) in pixels, in its own colours or all in `only`.
  void DrawGlyphs(const Cached& cached, float x, float y, Color tint, const Color32* only);

  FontLibrary& fonts_;
  GlyphAtlas& atlas_;
  std::unordered_map<const TextLabel*, Cached> cache_;
  std::size_t built_ = 0;
};

}  // namespace engine
