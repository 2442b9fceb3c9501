#pragma once

#include <memory>

#include "engine/assets/Asset.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace ui {
class Image;
}

namespace kv {

// The publicity panel: the picture downloaded last.
class UIPub : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> m_Panel;
  engine::Ref<ui::Image> m_Image;

  void Show();
  // The picture in the image; the panel keeps it while it shows it.
  void SetPicture(std::unique_ptr<engine::Sprite> picture);

  void Fields(engine::FieldVisitor& visitor) override;

 private:
  std::unique_ptr<engine::Sprite> picture_;
};

}  // namespace kv
