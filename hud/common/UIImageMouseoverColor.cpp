/*
 * Shows highlightColor while the pointer is over the image and puts the earlier colour back when
 * it leaves. The colour is saved at each enter, so a tint set in between by other code survives
 * the hover.
 */
#include "hud/common/UIImageMouseoverColor.h"

#include "engine/assets/Fields.h"
#include "ui/widgets/Image.h"

namespace kv {

void UIImageMouseoverColor::OnPointerEnter(ui::PointerEventData&) {
  ui::Image* tinted = image.get();
  if (!tinted) return;
  defaultColor = tinted->color;
  tinted->color = highlightColor;
}

void UIImageMouseoverColor::OnPointerExit(ui::PointerEventData&) {
  if (ui::Image* tinted = image.get()) tinted->color = defaultColor;
}

void UIImageMouseoverColor::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("image", image);
  visitor.Field("highlightColor", highlightColor);
  visitor.Field("defaultColor", defaultColor);
}

}  // namespace kv
