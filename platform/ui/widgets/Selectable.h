#pragma once

#include <cstdint>

#include "engine/math/Color.h"
#include "engine/scene/Object.h"
#include "engine/assets/EnumNames.h"
#include "ui/UiBehaviour.h"
#include "ui/events/EventHandlers.h"

namespace ui {

class Graphic;

enum class Transition : std::int32_t { None, ColorTint };

// The tints of a selectable's states; the target graphic fades between them.
struct ColorBlock {
  engine::Color normalColor = engine::Color::white();
  engine::Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
  engine::Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
  engine::Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
  engine::Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;

  void Fields(engine::FieldVisitor& visitor);
};

// Something the player uses by pointer or keyboard: it can be selected, and shows
// whether it is usable, hovered, pressed or selected by tinting its target graphic.
// It is usable when `interactable` and every canvas group above it allows it (it
// notices a change of either by itself). Every enabled one is in its world's event
// system's list of selectables.
class Selectable : public UiBehaviour,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public SelectHandler,
                   public DeselectHandler {
 public:
  enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  engine::Ref<Graphic> targetGraphic;

  bool IsInteractable() const;
  // Makes it the event system's selected element.
  void Select();
  // A text field that holds the keyboard now.
  virtual bool HasTextFocus() const { return false; }

  void OnPointerDown(PointerEventData& event) override;
  void OnPointerUp(PointerEventData& event) override;
  void OnPointerEnter(PointerEventData& event) override;
  void OnPointerExit(PointerEventData& event) override;
  void OnSelect(BaseEventData& event) override;
  void OnDeselect(BaseEventData& event) override;

  void DetectChanges() override { Refresh(false); }
  bool WatchesChanges() const override { return true; }
  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Works out the state and shows it when it changed.
  void Refresh(bool instant);

 private:
  State Evaluate() const;

  State state_ = State::Normal;
  bool shown_ = false;
  bool pointerDown_ = false;
  bool pointerInside_ = false;
  bool selected_ = false;
};

inline constexpr std::array<std::string_view, 2> kTransitionNames{"None", "ColorTint"};

}  // namespace ui

template <>
struct engine::EnumText<ui::Transition> : engine::EnumNames<ui::Transition, ui::kTransitionNames> {};
