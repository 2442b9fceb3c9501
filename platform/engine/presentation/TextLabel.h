#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/presentation/Material.h"
#include "engine/scene/Component.h"

namespace engine {

// A text in the world or in a window, with the rich-text markup of the game's
// labels ("<i>", "<b>", "<color=#rrggbbaa>"); the front-end draws it.
class TextLabel : public Component {
 public:
  std::string text;
  Color color = Color::white();
  float fontSize = 1;
  // The font's drawing settings; an "_UnderlayColor" is drawn as an outline.
  Material material;

  void Fields(FieldVisitor& visitor) override;
};

}  // namespace engine
