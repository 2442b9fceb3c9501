#pragma once

#include <map>
#include <string>
#include <vector>

#include "connection/CharactersAvailableMsg.h"
#include "connection/NetworkState.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Template.h"
#include "engine/scene/Object.h"
#include "net/NetworkAuthenticator.h"
#include "net/NetworkManager.h"

namespace engine {
class NetworkConnection;
class World;
}  // namespace engine

namespace kv {

class CTFManager;
class EquipmentItem;
class FootballManager;
class UIPopup;
struct CharacterCreateFinishMsg;
struct ErrorMsg;

// The game's network manager: it starts and stops the client (and on a host or
// server run the server), holds the client's connection state, the servers of the
// login screen, the character previews of the lobby and the choices of character
// creation, and shows connection errors and disconnects.
class NetworkManagerMMO : public engine::NetworkManager {
 public:
  // A game server of the login screen's list.
  struct ServerInfo {
    std::string name;
    std::string ip;  // a host, with ":port" when it is not the manager's port
    void Fields(engine::FieldVisitor& visitor);
  };
  // A playable class with its icon.
  struct ClassInfo {
    std::string name;
    const engine::Sprite* icon = nullptr;
    void Fields(engine::FieldVisitor& visitor);
  };

  // --- Statics others read: one set per program, none until each registers ---
  static inline engine::Ref<FootballManager> footballManager;
  static inline engine::Ref<CTFManager> ctfManager;

  // --- State and editor-set fields ---
  float saveItemInterval = 240;
  NetworkState state = NetworkState::Offline;
  // Server: connections logged in but not yet playing, with their accounts.
  std::map<engine::NetworkConnection*, std::string> lobby;
  engine::Ref<UIPopup> uiPopup;
  engine::Ref<engine::SceneObject> uiOutdatedVersion;
  engine::Ref<engine::SceneObject> uiOutdatedVersioniOS;
  std::vector<ServerInfo> serverList{{"Local", "127.0.0.1"}};
  float combatLogoutDelay = 5;
  int selection = -1;
  // One spot per character the lobby shows.
  std::vector<engine::Ref<engine::Transform>> selectionLocations;
  // Parent of the selection markers.
  engine::Ref<engine::Transform> selectionLocationsSelected;
  engine::Ref<engine::Transform> selectionCameraLocation;
  std::vector<const EquipmentItem*> playerBody;
  std::vector<const EquipmentItem*> playerBeard;
  std::vector<const EquipmentItem*> playerHair;
  std::vector<ClassInfo> playerClassInfo;
  const engine::Template* prefabClassIcon = nullptr;
  int characterLimit = 4;
  int characterNameMaxLength = 16;
  float saveInterval = 60;
  CharactersAvailableMsg charactersAvailableMsg;
  bool onSelection = false;

  // --- The client ---
  // At most characterNameMaxLength characters, only ASCII letters, digits and "_".
  bool IsAllowedCharacterName(const std::string& characterName) const;
  // The client has started and is not ready yet.
  bool IsConnecting() const;
  // No selection; every spot loses its preview and class icon.
  void ClearPreviews();
  static void Quit();
  // One lobby preview of the character at the spot.
  void LoadPreview(const engine::Template& prefab, engine::Transform& location, int selectionIndex,
                   const CharactersAvailableMsg::CharacterPreview& character);
  void OnClientCharactersAvailable(const CharactersAvailableMsg& message);
  void OnClientError(engine::NetworkConnection& connection, const ErrorMsg& message);
  void OnCharacterCreateFinish(const CharacterCreateFinishMsg& message);
  // The address a server of the list names: its host, and its port when it gives one.
  static bool SplitAddress(const std::string& ip, std::string& host, std::uint16_t& port);
  // Whether the manager's address is that of a server of the list.
  bool ConnectsToListedServer() const;
  // The object of the world's local player, or none.
  static engine::SceneObject* LocalPlayer(const engine::World& world);

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Start() override;
  void Update() override;
  void OnStartClient() override;
  void OnClientConnect(engine::NetworkConnection& connection) override;
  void OnClientDisconnect(engine::NetworkConnection& connection) override;
  void OnClientSceneChanged(engine::NetworkConnection&) override {}
  void OnServerAddPlayer(engine::NetworkConnection& connection) override;
};

}  // namespace kv
