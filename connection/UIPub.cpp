/*
 * Turns the publicity panel on and gives its image a sprite that this component owns.
 */
#include "connection/UIPub.h"

#include "engine/assets/Fields.h"
#include "ui/widgets/Image.h"

namespace kv {

void UIPub::Show() {
  if (engine::SceneObject* panel = m_Panel.get()) panel->SetActive(true);
}

void UIPub::SetPicture(std::unique_ptr<engine::Sprite> picture) {
  // The image is pointed at the new sprite first, because the assignment below frees the old one.
  if (ui::Image* image = m_Image.get()) image->sprite = picture.get();
  picture_ = std::move(picture);
}

void UIPub::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("m_Panel", m_Panel);
  visitor.Field("m_Image", m_Image);
}

}  // namespace kv
