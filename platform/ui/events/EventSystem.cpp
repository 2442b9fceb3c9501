/*
 * Turns a frame's mouse, touch and keyboard input into calls on UI handlers. Process sets the
 * order: the selected element's update, touches, mouse, then submit. Each pointer has a record in
 * pointers_; a hit test, shared by the mouse buttons, fills its pointerCurrentRaycast, from which
 * the hover, press and drag steps find their handlers. Records last between frames, so the targets
 * stored by ProcessPress are there for ProcessDrag and EndPress later. dragging_ and dragPointer_
 * are shared by all pointers and keep a second drag from starting.
 */
#include "ui/events/EventSystem.h"

#include <algorithm>

#include "engine/runtime/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "ui/UiSystem.h"
#include "ui/events/EventHandlers.h"
#include "ui/events/ExecuteEvents.h"
#include "ui/widgets/Graphic.h"
#include "ui/widgets/Selectable.h"

namespace ui {
namespace {

using engine::SceneObject;
using engine::Vector2;

// The three mouse buttons follow one pointer each; fingers use their own ids.
constexpr int kMouseIds[] = {engine::Input::kMousePointer, -2, -3};

// The right and middle buttons share the left one's hovering.
bool TracksHover(const PointerEventData& data) { return data.pointerId != kMouseIds[1] && data.pointerId != kMouseIds[2]; }

bool IsSubmitKey(engine::KeyCode key) { return key == engine::KeyCode::Return || key == engine::KeyCode::KeypadEnter; }

// Climbs from a until it meets an object that b lies under. Null when either is missing or they
// share no ancestor; the hover walks then run to the top of the tree.
SceneObject* CommonRoot(SceneObject* a, SceneObject* b) {
  if (!a || !b) return nullptr;
  for (engine::Transform* t = &a->transform(); t; t = t->parent())
    if (b->transform().IsChildOf(*t)) return &t->sceneObject();
  return nullptr;
}

}  // namespace

EventSystem::EventSystem(engine::World& world) : world_(world), ui_(world.Get<UiSystem>()) {}

EventSystem& EventSystem::Current() { return engine::World::Current().Get<EventSystem>(); }

void EventSystem::SetSelectedGameObject(SceneObject* object) {
  // A handler of the two events below may call back into here. Its choice would be overwritten by
  // the outer call, so it is refused.
  if (selecting_) {
    engine::Log::Error("a selection was asked for while one was being made; it is ignored");
    return;
  }
  if (object == selected_.get()) return;
  selecting_ = true;
  BaseEventData event(*this);
  ExecuteEvents::Execute<DeselectHandler>(selected_.get(), [&](DeselectHandler& h) { h.OnDeselect(event); });
  // Changed between the two events: during OnDeselect the old element still counts as selected,
  // during OnSelect the new one does.
  selected_ = object;
  ExecuteEvents::Execute<SelectHandler>(object, [&](SelectHandler& h) { h.OnSelect(event); });
  selecting_ = false;
}

// The list holds plain pointers that IsTextInputFocused follows, so a selectable must be removed
// before it is destroyed. Adding it twice keeps one entry.
void EventSystem::AddSelectable(Selectable& selectable) {
  if (std::find(selectables_.begin(), selectables_.end(), &selectable) == selectables_.end())
    selectables_.push_back(&selectable);
}

void EventSystem::RemoveSelectable(Selectable& selectable) { std::erase(selectables_, &selectable); }

bool EventSystem::IsTextInputFocused() const {
  return std::any_of(selectables_.begin(), selectables_.end(), [](const Selectable* s) { return s->HasTextFocus(); });
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  const PointerEventData* data = FindPointer(pointerId);
  return data && data->pointerCurrentRaycast;
}

bool EventSystem::AnyPointerHeld() const {
  return std::any_of(pointers_.begin(), pointers_.end(), [](const auto& entry) {
    const PointerEventData& data = *entry.second;
    // ProcessDrag may let go of the press while the drag goes on, so a running drag counts by
    // itself.
    return data.pointerPress || (data.dragging && data.pointerDrag);
  });
}

const PointerEventData* EventSystem::FindPointer(int pointerId) const {
  auto found = pointers_.find(pointerId);
  return found == pointers_.end() ? nullptr : found->second.get();
}

void EventSystem::AddTextInput(std::string_view utf8) {
  if (!utf8.empty()) keyboard_.push_back({engine::KeyCode::None, std::string(utf8)});
}
void EventSystem::AddKeyPress(engine::KeyCode key) { keyboard_.push_back({key, {}}); }

// Makes the record on first use; the button is set only then. The reference holds until the entry
// is erased from pointers_.
PointerEventData& EventSystem::Pointer(int id, InputButton button) {
  auto& slot = pointers_[id];
  if (!slot) {
    slot = std::make_unique<PointerEventData>(*this);
    slot->pointerId = id;
    slot->button = button;
  }
  return *slot;
}

void EventSystem::Process() {
  bool used = false;
  SendUpdateSelected(used);
  ProcessTouches();
  ProcessMouse();
  // Submit is held back when the selected element marked its update event as used. Coming after
  // the pointers, it goes to whatever this frame's presses left selected.
  if (!used) SendSubmit();
  // Cleared last, because handlers called above may read keyboard().
  keyboard_.clear();
}

void EventSystem::Raycast(PointerEventData& data) {
  Graphic* hit = ui_.Raycast(data.position);
  data.pointerCurrentRaycast = hit ? &hit->sceneObject() : nullptr;
  TellInput(data);
}

void EventSystem::TellInput(const PointerEventData& data) {
  if (!TracksHover(data)) return;
  world_.input().SetPointerOverUserInterface(data.pointerId, static_cast<bool>(data.pointerCurrentRaycast));
}

void EventSystem::ProcessMouse() {
  const engine::Input& input = world_.input();
  Vector2 position{input.mousePosition().x, input.mousePosition().y};
  if (badPointer_.First(!position.IsFinite()))
    engine::Log::Error("the mouse is at a position that is not a number; its events are left out");
  // Leaving before the record is touched keeps the last good position, so the next delta is not
  // spoiled by this one.
  if (!position.IsFinite()) return;
  PointerEventData& left = Pointer(kMouseIds[0], InputButton::Left);
  left.delta = position - left.position;
  left.position = position;
  left.scrollDelta = input.mouseScrollDelta();
  Raycast(left);
  for (int button = 0; button < 3; ++button) {
    PointerEventData& data = Pointer(kMouseIds[button], static_cast<InputButton>(button));
    // The right and middle buttons take over the left one's movement and hit instead of testing
    // the canvases again.
    if (button > 0) {
      data.delta = left.delta;
      data.position = position;
      data.pointerCurrentRaycast = left.pointerCurrentRaycast;
    }
    if (button == 0) HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.get());
    ProcessPress(data, input.GetMouseButtonDown(button), input.GetMouseButtonUp(button));
    if (input.GetMouseButton(button)) ProcessDrag(data);
  }
  Vector2 scroll = left.scrollDelta;
  if (scroll.IsFinite() && scroll.sqrMagnitude() > 0)
    ExecuteEvents::ExecuteHierarchy<ScrollHandler>(left.pointerCurrentRaycast.get(),
                                                   [&](ScrollHandler& h) { h.OnScroll(left); });
}

void EventSystem::ProcessTouches() {
  engine::Input& input = world_.input();
  std::vector<int> seen;
  for (const engine::Touch& touch : input.touches()) {
    // Negative ids belong to the mouse buttons. A finger skipped here is not in seen, so if it was
    // already down it is released below as gone.
    if (touch.fingerId < 0 || !touch.position.IsFinite()) continue;
    seen.push_back(touch.fingerId);
    bool pressed = touch.phase == engine::TouchPhase::Began;
    bool released = touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled;
    PointerEventData& data = Pointer(touch.fingerId, InputButton::Left);
    // A finger that has just come down has no earlier position to measure from.
    data.delta = pressed ? Vector2{} : touch.position - data.position;
    data.position = touch.position;
    Raycast(data);
    // Enter has to reach the element before its pointer down does.
    if (pressed) HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.get());
    ProcessPress(data, pressed, released);
    if (released) {
      HandlePointerExitAndEnter(data, nullptr);
      pointers_.erase(touch.fingerId);
      continue;
    }
    HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.get());
    ProcessDrag(data);
  }
  // The mouse records share the map and have negative ids, so they are never taken for lost
  // fingers.
  auto gone = [&](int id) { return id >= 0 && std::find(seen.begin(), seen.end(), id) == seen.end(); };
  // A finger gone without its end is released where it was last.
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    if (!gone(it->first)) {
      ++it;
      continue;
    }
    // No new hit test is made: the record still has its last hit, so this release can end in a
    // click or a drop.
    ProcessPress(*it->second, false, true);
    HandlePointerExitAndEnter(*it->second, nullptr);
    it = pointers_.erase(it);
  }
  // Fingers that ended last frame have no record any more but are still listed in fingers_, so
  // their flag in the input is cleared here, one frame after the end.
  for (int id : fingers_)
    if (gone(id)) input.SetPointerOverUserInterface(id, false);
  fingers_ = std::move(seen);
}

// The press is handled before the release, so a tap that begins and ends within one frame still
// gets down, up and click.
void EventSystem::ProcessPress(PointerEventData& data, bool pressed, bool released) {
  SceneObject* over = data.pointerCurrentRaycast.get();
  if (pressed) {
    data.Reset();
    data.eligibleForClick = true;
    data.delta = {};
    data.dragging = false;
    // Set back on each press; a handler that wants its drag to start at once can turn it off in
    // OnInitializePotentialDrag, which runs later.
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    // Before the down event, so that a handler selecting its element in OnPointerDown does not
    // have it deselected again.
    DeselectIfSelectionChanged(over);
    SceneObject* press =
        ExecuteEvents::ExecuteHierarchy<PointerDownHandler>(over, [&](PointerDownHandler& h) { h.OnPointerDown(data); });
    // Without a down handler the click handler takes the press, so that EndPress has something to
    // compare with.
    if (!press) press = ExecuteEvents::GetEventHandler<PointerClickHandler>(over);
    double now = world_.time().unscaledTime;
    // Time runs from press to press. With the default 0.3, presses on one handler at 10.0, 10.2
    // and 10.4 count 1, 2 and 3, and one at 10.8 counts 1 again. Presses on nothing do not add up.
    if (press && press == data.lastPress.get() && now - data.clickTime < doubleClickTime) ++data.clickCount;
    else data.clickCount = 1;
    data.clickTime = now;
    data.pointerPress = press;
    data.lastPress = press;
    data.rawPointerPress = over;
    // Fixed at the press: a later drag belongs to what was under the pointer then, not where the
    // threshold is passed.
    data.pointerDrag = ExecuteEvents::GetEventHandler<DragHandler>(over);
    ExecuteEvents::Execute<InitializePotentialDragHandler>(
        data.pointerDrag.get(), [&](InitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
  }
  if (released) EndPress(data);
}

void EventSystem::EndPress(PointerEventData& data) {
  SceneObject* over = data.pointerCurrentRaycast.get();
  SceneObject* press = data.pointerPress.get();
  ExecuteEvents::Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
  // The click handler found under the pointer must be the very object that took the press. If a
  // child took it with a down handler only, a click handler on its parent gets no click.
  if (press && data.eligibleForClick && ExecuteEvents::GetEventHandler<PointerClickHandler>(over) == press)
    ExecuteEvents::Execute<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.OnPointerClick(data); });
  // The drop first, so the source knows at its end of the drag whether it landed.
  bool dragged = data.pointerDrag && data.dragging;
  if (dragged) ExecuteEvents::ExecuteHierarchy<DropHandler>(over, [&](DropHandler& h) { h.OnDrop(data); });
  // Let go before the end of the drag is told: the source asks what is under the
  // pointer, not what holds it.
  data.eligibleForClick = false;
  data.pointerPress = nullptr;
  data.rawPointerPress = nullptr;
  data.dragging = false;
  if (dragged && dragging_ && dragPointer_ == data.pointerId) dragging_ = false;
  if (dragged)
    ExecuteEvents::Execute<EndDragHandler>(data.pointerDrag.get(), [&](EndDragHandler& h) { h.OnEndDrag(data); });
  data.pointerDrag = nullptr;
  // The hit may have changed since the last hover update, as with a finger lifted in the same
  // frame it moved. Passing null first sends exit to everything hovered, then the whole new chain
  // is entered.
  if (TracksHover(data) && over != data.pointerEnter.get()) {
    HandlePointerExitAndEnter(data, nullptr);
    HandlePointerExitAndEnter(data, over);
  }
}

void EventSystem::ProcessDrag(PointerEventData& data) {
  if (!data.pointerDrag) return;
  if (!data.dragging) {
    // Squared lengths are compared: with the default 10, a move of (6, 8) gives 36 + 64 = 100 and
    // just starts the drag.
    bool far = !data.useDragThreshold ||
               (data.position - data.pressPosition).sqrMagnitude() >= pixelDragThreshold * pixelDragThreshold;
    // A pointer kept waiting by another's drag is asked again each frame it is held, so it can
    // start once that drag ends.
    if (!far || (dragging_ && dragPointer_ != data.pointerId)) return;
    ExecuteEvents::Execute<BeginDragHandler>(data.pointerDrag.get(), [&](BeginDragHandler& h) { h.OnBeginDrag(data); });
    data.dragging = true;
    dragging_ = true;
    dragPointer_ = data.pointerId;
  } else if (!data.IsPointerMoving()) {
    return;
  }
  // A drag is no click: the press is let go.
  if (data.pointerPress && data.pointerPress != data.pointerDrag) {
    ExecuteEvents::Execute<PointerUpHandler>(data.pointerPress.get(), [&](PointerUpHandler& h) { h.OnPointerUp(data); });
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
  }
  // Asked again because the handlers called above may have left it empty.
  if (data.pointerDrag) ExecuteEvents::Execute<DragHandler>(data.pointerDrag.get(), [&](DragHandler& h) { h.OnDrag(data); });
}

// Sends exit and enter only to the objects that differ between the old and new chain. If Panel
// holds A and B, going from A to B exits A and enters B, and Panel hears nothing; hovered goes
// from A, Panel to Panel, B. With no target, or nothing entered before, all that is hovered is
// exited first.
void EventSystem::HandlePointerExitAndEnter(PointerEventData& data, SceneObject* target) {
  SceneObject* entered = data.pointerEnter.get();
  if (!target || !entered) {
    for (auto& hovered : data.hovered)
      ExecuteEvents::Execute<PointerExitHandler>(hovered.get(), [&](PointerExitHandler& h) { h.OnPointerExit(data); });
    data.hovered.clear();
    entered = nullptr;
    data.pointerEnter = nullptr;
    if (!target) return;
  }
  if (entered == target) return;
  SceneObject* root = CommonRoot(entered, target);
  if (entered) {
    for (engine::Transform* t = &entered->transform(); t && &t->sceneObject() != root; t = t->parent()) {
      SceneObject* object = &t->sceneObject();
      ExecuteEvents::Execute<PointerExitHandler>(object, [&](PointerExitHandler& h) { h.OnPointerExit(data); });
      // Empty references are dropped along with the object just left.
      std::erase_if(data.hovered, [&](const auto& h) { return h.get() == object || !h; });
    }
  }
  data.pointerEnter = target;
  for (engine::Transform* t = &target->transform(); t && &t->sceneObject() != root; t = t->parent()) {
    SceneObject* object = &t->sceneObject();
    ExecuteEvents::Execute<PointerEnterHandler>(object, [&](PointerEnterHandler& h) { h.OnPointerEnter(data); });
    data.hovered.emplace_back(object);
  }
}

void EventSystem::DeselectIfSelectionChanged(SceneObject* over) {
  // The nearest select handler is compared, so pressing a label inside the selected button keeps
  // the selection. Nothing new is selected here; that is left to handlers.
  if (ExecuteEvents::GetEventHandler<SelectHandler>(over) != selected_.get()) SetSelectedGameObject(nullptr);
}

void EventSystem::SendUpdateSelected(bool& used) {
  SceneObject* selected = selected_.get();
  if (!selected) return;
  BaseEventData event(*this);
  ExecuteEvents::Execute<UpdateSelectedHandler>(selected, [&](UpdateSelectedHandler& h) { h.OnUpdateSelected(event); });
  used = event.used();
}

void EventSystem::SendSubmit() {
  // However many submit keys came in, one submit is sent.
  if (std::none_of(keyboard_.begin(), keyboard_.end(), [](const KeyboardInput& k) { return IsSubmitKey(k.key); }))
    return;
  BaseEventData event(*this);
  ExecuteEvents::Execute<SubmitHandler>(selected_.get(), [&](SubmitHandler& h) { h.OnSubmit(event); });
}

}  // namespace ui
