#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;  // movement since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

// The input of one world this frame: fed by the window front-end or by a test,
// read by the game. "Down" and "up" hold for the frame in which the change came.
class Input {
 public:
  // The current world's input.
  static Input& Current();

  // Feeding.
  void SetKey(KeyCode key, bool down);
  void SetAxis(std::string name, float value);
  void SetMousePosition(Vector3 position) { mousePosition_ = position; }
  void AddMouseScroll(Vector2 delta) { mouseScrollDelta_ += delta; }
  void SetTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }
  // Whether a pointer is over a user-interface element: the mouse (kMousePointer)
  // or a touch by finger id; the UI toolkit tells.
  static constexpr int kMousePointer = -1;
  void SetPointerOverUserInterface(int pointerId, bool over);
  // Called by the world after each frame: the per-frame changes end.
  void EndFrame();

  // Reading.
  bool GetKey(KeyCode key) const { return held_.contains(key); }
  bool GetKeyDown(KeyCode key) const { return wentDown_.contains(key); }
  bool GetKeyUp(KeyCode key) const { return wentUp_.contains(key); }
  bool anyKey() const { return !held_.empty(); }
  bool anyKeyDown() const { return !wentDown_.empty(); }
  // Axes by name ("Horizontal", "Vertical", "Mouse ScrollWheel"); 0 when unknown.
  float GetAxis(std::string_view name) const;
  float GetAxisRaw(std::string_view name) const { return GetAxis(name); }
  bool GetMouseButton(int button) const { return GetKey(MouseKey(button)); }
  bool GetMouseButtonDown(int button) const { return GetKeyDown(MouseKey(button)); }
  bool GetMouseButtonUp(int button) const { return GetKeyUp(MouseKey(button)); }
  const Vector3& mousePosition() const { return mousePosition_; }
  Vector2 mouseScrollDelta() const { return mouseScrollDelta_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }
  const std::vector<Touch>& touches() const { return touches_; }
  bool IsPointerOverUserInterface(int pointerId = kMousePointer) const {
    return pointersOverUserInterface_.contains(pointerId);
  }

 private:
  static KeyCode MouseKey(int button) { return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button); }
  struct KeyHash {
    std::size_t operator()(KeyCode k) const { return static_cast<std::size_t>(k); }
  };
  std::unordered_set<KeyCode, KeyHash> held_, wentDown_, wentUp_;
  std::unordered_map<std::string, float> axes_;
  Vector3 mousePosition_;
  Vector2 mouseScrollDelta_;
  std::vector<Touch> touches_;
  std::unordered_set<int> pointersOverUserInterface_;
};

}  // namespace engine
