/*
 * Declares a hover component that borrows one image and keeps two colours for it, one to show and
 * one to restore.
 */
#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "ui/events/EventHandlers.h"

namespace ui {
class Image;
}

namespace kv {

// Tints an image while the pointer is over it.
class UIImageMouseoverColor : public engine::Component, public ui::PointerEnterHandler, public ui::PointerExitHandler {
 public:
  engine::Ref<ui::Image> image;
  engine::Color highlightColor = engine::Color::white();
  // Overwritten with the image's own colour at each enter, so the value set here counts only for
  // an exit before the first enter.
  engine::Color defaultColor = engine::Color::white();

  void OnPointerEnter(ui::PointerEventData& event) override;
  void OnPointerExit(ui::PointerEventData& event) override;

  void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace kv
