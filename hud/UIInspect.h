#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

namespace ui {
class Button;
class Text;
}  // namespace ui

namespace kv {

class Player;

// The panel about another player the local player tapped: a live picture of
// him (its camera draws the "PlayerInspect" layer into the panel), his name,
// level and honour, and the invitations. It closes, and the player goes back
// to the "Player" layer, once he is beyond the local player's interactionRange.
class UIInspect : public engine::Component {
 public:
  static inline int m_LayerInspect = -1;
  static inline int m_LayerPlayer = -1;

  engine::Ref<engine::SceneObject> m_Panel;
  engine::Ref<ui::Button> m_ButtonTrade;
  engine::Ref<ui::Button> m_ButtonParty;
  engine::Ref<ui::Button> m_ButtonGuildInvite;
  engine::Ref<ui::Button> m_ButtonAddFriend;
  engine::Ref<ui::Text> m_Description;
  engine::Ref<ui::Text> m_Honor;
  engine::Ref<engine::Camera> m_Camera;

  void Close();

  void Fields(engine::FieldVisitor& visitor) override;
  // "Close", for the window's close button.
  bool HandleMessage(std::string_view name, const engine::MessageArg& arg) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void ShowPanel(bool shown);
  // Sends the invitation or request by `send` with the inspected name, then closes.
  void BindInvitation(ui::Button* button, void (*send)(Player& local, const std::string& name));
};

}  // namespace kv
