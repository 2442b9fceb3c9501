#pragma once

#include "ui/FontMetrics.h"

namespace ui {

// Every code point as wide as every other, by the size alone: what headless runs
// measure with, and what tests can count on (at size 16: advance 8, line 20,
// ascent 16).
class MonospaceFontMetrics final : public FontMetrics {
 public:
  float LineHeight(const FontFace& face) override { return face.size * 1.25f; }
  float Ascent(const FontFace& face) override { return static_cast<float>(face.size); }
  float Advance(const FontFace& face, char32_t) override { return face.size * 0.5f; }
  float Kerning(const FontFace&, char32_t, char32_t) override { return 0; }
};

}  // namespace ui
