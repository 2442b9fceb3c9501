#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/assets/EnumNames.h"
#include "ui/events/EventHandlers.h"

namespace kv {

enum class CloseOption : std::int32_t { DoNothing = 0, DeactivateWindow = 1, DestroyWindow = 2 };
inline constexpr std::array<std::string_view, 3> kCloseOptionNames{"DoNothing", "DeactivateWindow", "DestroyWindow"};

}  // namespace kv

template <>
struct engine::EnumText<kv::CloseOption> : engine::EnumNames<kv::CloseOption, kv::kCloseOptionNames> {};

namespace kv {

// A window's title bar or frame: dragging it moves the window (its parent) with
// the pointer, and its close button ("OnClose") hides or destroys it. The
// window's object hears "OnWindowDrag" at the drag's begin, moves and end, and
// "OnWindowClose".
class UIWindow : public engine::Component,
                 public ui::BeginDragHandler,
                 public ui::DragHandler,
                 public ui::EndDragHandler {
 public:
  CloseOption onClose = CloseOption::DeactivateWindow;
  engine::Ref<engine::Transform> window;

  // The window moves by the pointer's movements alone: the begin of a drag comes
  // with the movement that starts it, which the first move carries too.
  void OnBeginDrag(ui::PointerEventData& event) override { HandleDrag(event, false); }
  void OnDrag(ui::PointerEventData& event) override { HandleDrag(event, true); }
  void OnEndDrag(ui::PointerEventData& event) override { HandleDrag(event, false); }
  void HandleDrag(ui::PointerEventData& event, bool move);
  void OnClose();

  void Fields(engine::FieldVisitor& visitor) override;
  bool HandleMessage(std::string_view name, const engine::MessageArg& arg) override;

 protected:
  void Awake() override;
};

}  // namespace kv
