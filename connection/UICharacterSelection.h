#pragma once

#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace ui {
class Button;
class Text;
}  // namespace ui

namespace kv {

class NetworkManagerMMO;
class UICharacterCreation;
class UIConfirmation;

// The lobby window: it keeps a character selected, enters the world with it,
// deletes one after asking, and opens the creation window (at once when the
// account has no character).
class UICharacterSelection : public engine::Component {
 public:
  static constexpr float kWaitForConnectionSeconds = 5;

  engine::Ref<UICharacterCreation> uiCharacterCreation;
  engine::Ref<UIConfirmation> uiConfirmation;
  engine::Ref<NetworkManagerMMO> manager;
  engine::Ref<engine::SceneObject> panel;
  engine::Ref<ui::Button> startButton;
  engine::Ref<ui::Button> deleteButton;
  engine::Ref<ui::Button> createButton;
  engine::Ref<ui::Button> quitButton;
  bool WaitingForCreate = false;
  bool WaitForConnection = false;
  engine::Ref<engine::SceneObject> panelWaitForConnection;
  // The selected character's name, level and class, where the previews do not
  // say them.
  engine::Ref<ui::Text> selectionText;

  // Some spot holds a preview.
  bool AtLeastOnCharacter() const;

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Update() override;

 private:
  void ShowMarkers(const NetworkManagerMMO& network, bool inLobby) const;
  void ShowSelected(const NetworkManagerMMO& network) const;
  void BindButtons();
  void StartGame(NetworkManagerMMO& network);
  void AskToDelete(const NetworkManagerMMO& network) const;
  engine::Routine ClearWaitForConnection();
  void SetPanel(bool shown) const;
};

}  // namespace kv
