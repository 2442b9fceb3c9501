#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Object.h"
#include "render/textures/ScreenBlender.h"
#include "render/textures/SpriteRuns.h"
#include "render/textures/TextureCache.h"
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
// size on screen changes; it is composed into a picture of its own when it is
// laid out or recoloured, and the picture is what is drawn (glyph by glyph
// only where a view off the pixel grid would round its glyphs apart).
class WorldTextRenderer {
 public:
  WorldTextRenderer(FontLibrary& fonts, GlyphAtlas& atlas, ScreenBlender& screen);

  // The label's pose in the world: its position and its transform's lossy
  // scale, read by the caller, who keeps them while the pose stays.
  struct Pose {
    Vector3 position;
    Vector3 scale;
  };
  Bounds BoundsOf(const TextLabel& label, const Pose& pose) const;
  void Draw(const TextLabel& label, const Pose& pose, const ViewTransform& view);
  // Forgets the layouts of labels that are gone.
  void Sweep();
  std::size_t layoutsBuilt() const { return built_; }
  std::size_t picturesComposed() const { return composed_; }

 private:
  struct Cached {
    Ref<TextLabel> label;
    std::string text;
    int size = 0;
    ui::StyledText styled;
    ui::TextLayout layout;
    // The composed picture, its top-left corner from the centre's whole pixel,
    // the largest fractions of pixels its glyphs were placed at, and the
    // colours it was composed in.
    TexturePtr picture;
    SpriteRuns runs;  // the picture's pixels, blended into the window's surface where it can be
    int left = 0, top = 0;
    float fractionX = 0, fractionY = 0;
    Color32 ink{}, edge{};
    // The underlay colour, as the label's material was when it was read.
    std::uint64_t materialVersion = ~std::uint64_t{0};
    Color underlay{0, 0, 0, 0};
    // The tint and the underlay drawn with as bytes, worked out again when either
    // changes (the first tint is not a number: no tint matches it).
    Color bytesTint{std::nanf(""), 0, 0, 0}, bytesUnderlay{};
    Color32 inkBytes{}, edgeBytes{};
    Uint8 alphaByte = 0;
  };
  // One glyph of the laid-out text, placed from the centre.
  struct Placed {
    ui::FontStyle style;
    int size;
    char32_t codePoint;
    float x, y;  // of the pen on the baseline
    Color32 color;
  };
  // Every glyph to draw, the outline's first (in `edge`), the text in its colours times `tint`.
  void Place(const Cached& cached, Color tint, Color32 edge, std::vector<Placed>& placed) const;
  void Compose(Cached& cached, Color ink, Color32 edge);
  // Draws the picture in the colours the label's bytes were worked out for;
  // false when it would not land where the glyphs would.
  bool DrawPicture(Cached& cached, SDL_FPoint centre);

  std::vector<Placed> placed_;  // reused

  FontLibrary& fonts_;
  GlyphAtlas& atlas_;
  ScreenBlender& screen_;
  std::unordered_map<const TextLabel*, Cached> cache_;
  std::size_t built_ = 0;
  std::size_t composed_ = 0;
};

}  // namespace engine
