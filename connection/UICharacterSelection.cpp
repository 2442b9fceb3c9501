/*
 * Runs the lobby screen from Update, which picks one of three outcomes each frame: hidden outside
 * the lobby or behind the creation window, handed over to that window when nothing can be
 * selected, or shown in full with markers, text and buttons. The manager's selection is the shared
 * state: the previews write it, Update gives it a default, and the start and delete actions send
 * it. WaitForConnection, raised by StartGame and lowered by a timed routine, keeps the creation
 * window from opening by itself during the entry.
 */
#include "connection/UICharacterSelection.h"

#include "connection/CharacterDeleteMsg.h"
#include "connection/CharacterSelectMsg.h"
#include "connection/NetworkManagerMMO.h"
#include "connection/UICharacterCreation.h"
#include "engine/assets/Fields.h"
#include "engine/scene/World.h"
#include "hud/UIConfirmation.h"
#include "hud/common/UIUtils.h"
#include "net/NetworkClient.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Text.h"

namespace kv {
namespace {

// Switches the whole scene object, so a button disappears instead of turning grey; a null
// component is ignored.
void SetShown(engine::Component* of, bool shown) {
  if (of) of->sceneObject().SetActive(shown);
}

}  // namespace

// A preview stands as a child of its spot, so a spot without children is free. Unset spots are
// skipped.
bool UICharacterSelection::AtLeastOnCharacter() const {
  if (!manager) return false;
  for (const auto& spot : manager->selectionLocations)
    if (spot && spot->childCount() > 0) return true;
  return false;
}

void UICharacterSelection::SetPanel(bool shown) const {
  if (engine::SceneObject* window = panel.get()) window->SetActive(shown);
}

void UICharacterSelection::Update() {
  NetworkManagerMMO* network = manager.get();
  UICharacterCreation* creation = uiCharacterCreation.get();
  if (!network || network->state != NetworkState::Lobby || (creation && creation->IsVisible())) {
    SetPanel(false);
    // The waiting panel and the markers go with the lobby: none is left in the world.
    if (engine::SceneObject* waiting = panelWaitForConnection.get()) waiting->SetActive(false);
    // Only leaving the lobby switches the markers off; behind the creation window they stay as
    // they are.
    if (network && network->state != NetworkState::Lobby) ShowMarkers(*network, false);
    return;
  }
  SetPanel(true);
  const bool previews = AtLeastOnCharacter();
  if (previews) WaitingForCreate = false;
  // With nothing selected, a standing preview or an awaited creation makes the first entry the
  // default. StartGame clears the previews, and without the WaitForConnection test below an empty
  // lobby with no selection would open the creation window in the middle of the entry.
  if (network->selection == -1 && (previews || WaitingForCreate)) {
    network->selection = 0;
  } else if (network->selection == -1 && !WaitForConnection) {
    SetPanel(false);
    if (creation) creation->Show();
    return;
  }
  if (engine::SceneObject* waiting = panelWaitForConnection.get()) waiting->SetActive(WaitForConnection);
  ShowMarkers(*network, true);
  ShowSelected(*network);
  if (!network->onSelection) return;  // no character list yet
  SetShown(startButton.get(), network->selection != -1);
  SetShown(deleteButton.get(), network->selection != -1);
  // A negative limit counts as 0 and disables the button; cast directly, -1 would become a huge
  // unsigned number and allow any count.
  if (ui::Button* create = createButton.get())
    create->interactable = network->charactersAvailableMsg.characters.size() <
                           static_cast<std::size_t>(std::max(network->characterLimit, 0));
  BindButtons();
}

void UICharacterSelection::ShowMarkers(const NetworkManagerMMO& network, bool inLobby) const {
  engine::Transform* markers = network.selectionLocationsSelected.get();
  if (!markers) return;
  // All markers come on before one goes off, so the marker of the former selection returns when
  // the selection moves.
  for (engine::Transform* marker : markers->children()) marker->sceneObject().SetActive(inLobby);
  if (!inLobby) return;
  // Markers stand in reverse order; a selection past them marks none.
  const int hidden = markers->childCount() - 1 - network.selection;
  // With 4 markers, selection 1 gives 4 - 1 - 1 = 2 and child 2 is switched off; selection 5 gives
  // -2 and none is.
  if (network.selection != -1 && hidden >= 0 && hidden < markers->childCount())
    markers->GetChild(hidden).sceneObject().SetActive(false);
}

void UICharacterSelection::ShowSelected(const NetworkManagerMMO& network) const {
  ui::Text* label = selectionText.get();
  if (!label) return;
  const auto& characters = network.charactersAvailableMsg.characters;
  std::string text;
  // Update may default the selection to 0 before any character is listed; the text is then empty.
  if (network.selection >= 0 && static_cast<std::size_t>(network.selection) < characters.size()) {
    const auto& chosen = characters[static_cast<std::size_t>(network.selection)];
    text = chosen.name + "   lvl " + std::to_string(chosen.level) + " " + chosen.className;
  }
  if (label->text != text) label->text = text;
}

// Runs each frame the full view is shown. The handlers fetch the manager and the creation window
// again at the click, since either may be gone by then.
void UICharacterSelection::BindButtons() {
  UIUtils::BindClick(startButton.get(), [this] {
    if (NetworkManagerMMO* current = manager.get()) StartGame(*current);
  });
  UIUtils::BindClick(deleteButton.get(), [this] {
    if (NetworkManagerMMO* current = manager.get()) AskToDelete(*current);
  });
  UIUtils::BindClick(createButton.get(), [this] {
    SetPanel(false);
    if (UICharacterCreation* creation = uiCharacterCreation.get()) creation->Show();
  });
  UIUtils::BindClick(quitButton.get(), [] { NetworkManagerMMO::Quit(); });
}

// The client is made ready before the selection is sent, and the index is read before the previews
// are cleared. Update shows the waiting panel from the next frame on, as long as the lobby lasts.
void UICharacterSelection::StartGame(NetworkManagerMMO& network) {
  auto& client = world().Get<engine::NetworkClient>();
  if (!client.ready()) client.Ready();
  client.Send(CharacterSelectMsg{network.selection});
  network.ClearPreviews();
  WaitForConnection = true;
  SetPanel(false);
  StartRoutine(ClearWaitForConnection());
}

// The wait ends by time alone: after 5 seconds Update treats an empty lobby in the usual way
// again, whatever became of the entry.
engine::Routine UICharacterSelection::ClearWaitForConnection() {
  co_await engine::WaitForSeconds{kWaitForConnectionSeconds};
  WaitForConnection = false;
}

void UICharacterSelection::AskToDelete(const NetworkManagerMMO& network) const {
  const int index = network.selection;
  const auto& characters = network.charactersAvailableMsg.characters;
  UIConfirmation* confirmation = uiConfirmation.get();
  if (!confirmation || index < 0 || static_cast<std::size_t>(index) >= characters.size()) return;
  const std::string message =
      "Do you really want \nto delete <b>" + characters[static_cast<std::size_t>(index)].name + "</b>?";
  // The index is fixed when the question is asked, so a later change of selection cannot turn the
  // deletion to another character. The action holds the world and not this component, and so does
  // not depend on the window still existing.
  confirmation->Show(message, [world = &world(), index] {
    world->Get<engine::NetworkClient>().Send(CharacterDeleteMsg{index});
  });
}

// WaitForConnection is not visited, as it belongs to a running entry only.
void UICharacterSelection::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("uiCharacterCreation", uiCharacterCreation);
  visitor.Field("uiConfirmation", uiConfirmation);
  visitor.Field("manager", manager);
  visitor.Field("panel", panel);
  visitor.Field("startButton", startButton);
  visitor.Field("deleteButton", deleteButton);
  visitor.Field("createButton", createButton);
  visitor.Field("quitButton", quitButton);
  visitor.Field("WaitingForCreate", WaitingForCreate);
  visitor.Field("panelWaitForConnection", panelWaitForConnection);
  visitor.Field("selectionText", selectionText);
}

}  // namespace kv
