/*
 * Steps through login, character creation and entry into the world from the frame update. A step
 * whose conditions do not hold yet returns without effect and is tried again in the next frame,
 * which is how the script waits for the server, a window or the player's object. Each flag is set
 * before its action runs, so the action is not repeated in later frames.
 */
#include "app/ClientScript.h"

#include <algorithm>

#include "connection/NetworkManagerMMO.h"
#include "connection/UICharacterCreation.h"
#include "connection/UICharacterSelection.h"
#include "connection/UILogin.h"
#include "engine/runtime/Log.h"
#include "engine/scene/World.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/InputField.h"

namespace kv {

using engine::Log;

void ClientScript::Update() {
  if (line_.autoLogin && !signedIn_) SignIn();
  Lobby();
  if (line_.playCharacter.empty() || arrived_) return;
  engine::SceneObject* player = NetworkManagerMMO::LocalPlayer(world());
  if (!player) return;
  arrived_ = true;
  const engine::Vector3 at = player->transform().position();
  Log::Info("script: {} stands in the world at ({}, {})", line_.playCharacter, at.x, at.y);
}

void ClientScript::SignIn() {
  auto* login = GetComponent<UILogin>();
  const bool listed = login && login->mainCanvas && login->mainCanvas->activeSelf();
  // A button that is not interactable leaves signedIn_ false, so signing in waits until the login
  // screen accepts it.
  if (!listed || !login->loginButton || !login->loginButton->interactable) return;
  signedIn_ = true;
  Log::Info("script: signing in to {}", login->selectedServer());
  login->OnLogin();
}

void ClientScript::Lobby() {
  auto* manager = dynamic_cast<NetworkManagerMMO*>(engine::NetworkManager::singleton(world()));
  if (!manager || manager->state != NetworkState::Lobby || !manager->onSelection) return;
  const auto& characters = manager->charactersAvailableMsg.characters;
  auto named = [&](const std::string& name) {
    return std::find_if(characters.begin(), characters.end(), [&](const auto& c) { return c.name == name; });
  };
  // Creation comes before entry. If --create and --play name the same new character, the later
  // frames find no such entry until the server's list holds it, then enter. A character already in
  // the list is not created again.
  if (!line_.createCharacter.empty() && !created_ && named(line_.createCharacter) == characters.end()) {
    auto* creation = world().FindObjectOfType<UICharacterCreation>(true);
    if (!creation) return;
    if (!creating_) {
      creating_ = true;  // the window opens in this frame and takes the choices in the next
      creation->Show();
      return;
    }
    if (!creation->IsVisible() || !creation->nameInput) return;
    created_ = true;
    creation->nameInput->text(line_.createCharacter);
    creation->m_IndexClass = line_.createClass;
    Log::Info("script: creating {}", line_.createCharacter);
    creation->Create();
    return;
  }
  if (line_.playCharacter.empty() || entering_) return;
  auto found = named(line_.playCharacter);
  auto* selection = world().FindObjectOfType<UICharacterSelection>(true);
  if (found == characters.end() || !selection || !selection->startButton) return;
  entering_ = true;
  // The position in the list, so the third character gives 2. It is set before the start button's
  // handlers run.
  manager->selection = static_cast<int>(found - characters.begin());
  Log::Info("script: entering the world with {}", line_.playCharacter);
  selection->startButton->onClick.Invoke();
}

}  // namespace kv
