#pragma once

#include <string>

#include "engine/assets/Template.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "ui/events/EventHandlers.h"

namespace kv {

// A tooltip that shows `text` 0.5 s after the pointer enters the element and goes
// when it leaves. Windows write `text` only while IsVisible, once a frame.
class UIShowToolTip : public engine::Component, public ui::PointerEnterHandler, public ui::PointerExitHandler {
 public:
  static constexpr float kDelay = 0.5f;

  const engine::Template* tooltipPrefab = nullptr;
  std::string text;
  engine::Ref<engine::SceneObject> current;

  void ShowToolTip(float delay);
  void CreateToolTip();
  void DestroyToolTip();
  bool IsVisible() const { return static_cast<bool>(current); }

  void OnPointerEnter(ui::PointerEventData& event) override;
  void OnPointerExit(ui::PointerEventData& event) override;

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Update() override;
  void OnDisable() override { DestroyToolTip(); }
  void OnDestroy() override { DestroyToolTip(); }

 private:
  void WriteText() const;
};

}  // namespace kv
