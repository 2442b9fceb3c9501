/*
 * Builds the 800 by 600 canvas that the interface tests share and turns their mouse actions into
 * input state. Input is only recorded when set; a call to Frame lets the world act on it.
 */
#include "UiTestWorld.h"


namespace ui {
namespace {

RectTransform& MakeCanvas(engine::World& world) {
  world.Get<UiSystem>().screenSize({800, 600});
  engine::SceneObject& object = world.CreateObject("Canvas");
  object.AddComponent<RectTransform>();
  object.AddComponent<Canvas>();
  RectTransform& rect = *object.GetComponent<RectTransform>();
  // Laid out at once, so the canvas has its size before a test adds children.
  world.Get<UiSystem>().UpdateLayout();
  return rect;
}

}  // namespace

// The canvas is made from the world, so the world must be declared before it.
UiTestWorld::UiTestWorld() : canvas(MakeCanvas(world)) {}

RectTransform& UiTestWorld::AddRect(const std::string& name, RectTransform& parent, engine::Vector2 position,
                                    engine::Vector2 size) {
  engine::SceneObject& object = world.CreateObject(name, &parent.transform());
  RectTransform& rect = object.AddComponent<RectTransform>();
  rect.sizeDelta(size);
  rect.anchoredPosition(position);
  return rect;
}

void UiTestWorld::Frame(double seconds) {
  // The clock moves first, so the step sees the time that passed.
  clock.Advance(seconds);
  world.Step();
}

void UiTestWorld::MouseAt(engine::Vector2 position) { input.SetMousePosition({position.x, position.y, 0}); }

void UiTestWorld::Press(int button) {
  input.SetKey(static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Mouse0) + button), true);
}

void UiTestWorld::Release(int button) {
  input.SetKey(static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Mouse0) + button), false);
}

// Press and release get a frame each; without the one between them the button would never be seen
// down.
void UiTestWorld::Click(engine::Vector2 at, int button) {
  MouseAt(at);
  Press(button);
  Frame();
  Release(button);
  Frame();
}

}  // namespace ui
