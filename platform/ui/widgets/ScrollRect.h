#pragma once

#include <cstdint>

#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/assets/EnumNames.h"
#include "ui/UiBehaviour.h"
#include "ui/events/EventHandlers.h"
#include "ui/events/UiEvent.h"

namespace ui {

class Scrollbar;

enum class MovementType : std::int32_t { Unrestricted, Elastic, Clamped };

// A view onto content larger than it: the content moves inside the viewport by
// dragging (with the left button) and by the wheel, across and down as allowed.
// Clamped content never leaves the viewport's edges; elastic content may be pulled
// past them against a growing resistance and springs back when let go; after a
// drag the content glides on and slows down (inertia). Scrollbars follow the
// position and move it. Positions are normalised: 0 left or bottom, 1 right or top.
class ScrollRect : public UiBehaviour,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
 public:
  engine::Ref<RectTransform> content;
  engine::Ref<RectTransform> viewport;  // none: its own rectangle
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 20;  // canvas units per notch of the wheel
  engine::Ref<Scrollbar> horizontalScrollbar;
  engine::Ref<Scrollbar> verticalScrollbar;
  UiEvent<engine::Vector2> onValueChanged;

  engine::Vector2 normalizedPosition();
  void normalizedPosition(engine::Vector2 value);
  float horizontalNormalizedPosition() { return normalizedPosition().x; }
  void horizontalNormalizedPosition(float value) { SetNormalized(0, value); }
  float verticalNormalizedPosition() { return normalizedPosition().y; }
  void verticalNormalizedPosition(float value) { SetNormalized(1, value); }

  void OnInitializePotentialDrag(PointerEventData& event) override;
  void OnBeginDrag(PointerEventData& event) override;
  void OnDrag(PointerEventData& event) override;
  void OnEndDrag(PointerEventData& event) override;
  void OnScroll(PointerEventData& event) override;
  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  RectTransform* View() const;
  // The viewport's rectangle and the content's bounds in the viewport's space (at
  // least as large as the viewport, grown about the content's pivot).
  void UpdateBounds();
  // How far the content must move (after moving by `delta`) to cover the viewport.
  engine::Vector2 CalculateOffset(engine::Vector2 delta) const;
  void SetContentPosition(engine::Vector2 position);
  void SetNormalized(int axis, float value);
  void UpdateScrollbars();

  engine::Rect viewBounds_;
  engine::Rect contentBounds_;
  engine::Vector2 velocity_;
  engine::Vector2 pointerStart_;
  engine::Vector2 contentStart_;
  engine::Vector2 previousPosition_;
  bool dragging_ = false;
  bool hasPrevious_ = false;
  UiEvent<float>::ListenerId horizontalListener_ = 0;
  UiEvent<float>::ListenerId verticalListener_ = 0;
};

inline constexpr std::array<std::string_view, 3> kMovementTypeNames{"Unrestricted", "Elastic", "Clamped"};

}  // namespace ui

template <>
struct engine::EnumText<ui::MovementType> : engine::EnumNames<ui::MovementType, ui::kMovementTypeNames> {};
