#pragma once

#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace ui {
class Image;
}

namespace kv {

// Fills its image from empty up to the fill it was given, a little each frame,
// each time it is enabled.
class FillImageAnim : public engine::Component {
 public:
  static constexpr float kStartDelay = 0.2f;
  static constexpr float kStep = 0.02f;

  engine::Ref<ui::Image> loadingFill;
  float defaultFill = 0;

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;

 private:
  engine::Routine Fill();
};

}  // namespace kv
