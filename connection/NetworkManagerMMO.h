#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "connection/CharactersAvailableMsg.h"
#include "connection/NetworkState.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Fields.h"
#include "engine/assets/Template.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Object.h"
#include "net/NetworkAuthenticator.h"
#include "net/NetworkManager.h"

namespace engine {
class NetworkConnection;
class Transform;
class World;
}  // namespace engine

namespace kv {

class CTFManager;
class EquipmentItem;
class FootballManager;
class Player;
class UIPopup;
struct CharacterCreateFinishMsg;
struct ErrorMsg;

// The game's network manager: it starts and stops the client (and on a host or
// server run the server), holds the client's connection state, the servers of the
// login screen, the character previews of the lobby and the choices of character
// creation, and shows connection errors and disconnects. It also holds the lobby
// of the server and its helpers that make new characters.
class NetworkManagerMMO : public engine::NetworkManager {
 public:
  // A game server of the login screen's list.
  struct ServerInfo {
    std::string name;
    std::string ip;  // a host, with ":port" when it is not the manager's port
    void Fields(engine::FieldVisitor& visitor);
  };
  struct ClassInfo {
    // A class name as Player.className holds it.
    std::string name;
    const engine::Sprite* icon = nullptr;

    void Fields(engine::FieldVisitor& visitor) {
      visitor.Field("name", name);
      visitor.Field("icon", icon);
    }
  };

  // --- Statics others read: one set per program, none until each registers ---
  static inline engine::Ref<FootballManager> footballManager;
  static inline engine::Ref<CTFManager> ctfManager;

  // --- State and editor-set fields ---
  float saveItemInterval = 240;
  NetworkState state = NetworkState::Offline;
  // Server side: the connections logged in and not playing yet, with their account.
  std::map<const engine::NetworkConnection*, std::string> lobby;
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
  // The choices of character creation.
  std::vector<const EquipmentItem*> playerBody;
  std::vector<const EquipmentItem*> playerBeard;
  std::vector<const EquipmentItem*> playerHair;
  std::vector<ClassInfo> playerClassInfo;
  const engine::Template* prefabClassIcon = nullptr;
  std::int32_t characterLimit = 4;
  std::int32_t characterNameMaxLength = 16;
  // Seconds between saves of the players (server side).
  float saveInterval = 60;
  CharactersAvailableMsg charactersAvailableMsg;
  bool onSelection = false;

  // At most characterNameMaxLength ASCII letters, digits and underscores.
  bool IsAllowedCharacterName(const std::string& characterName) const;

  // --- The client ---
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

  // --- The server ---
  // Sends ErrorMsg {error, disconnect} to the connection.
  void ServerSendError(engine::NetworkConnection& connection, const std::string& error, bool disconnect);
  // The first registered start position whose class marker's template is named
  // after the class; without one, the layer's own choice (none when there is none).
  engine::Transform* GetStartPositionFor(const std::string& className);
  // The registered start position nearest to `from` in the current world, the
  // earlier of equally near ones; none when there is none.
  static engine::Transform* GetNearestStartPosition(engine::Vector2 from);
  // A new character from the class template, at the "Warrior" start position
  // (every class starts there), wearing the chosen body, beard (`eyes`) and hair,
  // with its default items and full health and mana. Not spawned: the caller does.
  Player& CreateCharacter(const engine::Template& classTemplate, const EquipmentItem* body, const EquipmentItem* eyes,
                          const EquipmentItem* hair, const std::string& characterName, const std::string& account,
                          const std::string& className);

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Start() override;
  void Update() override;
  void OnStartClient() override;
  void OnClientConnect(engine::NetworkConnection& connection) override;
  void OnClientDisconnect(engine::NetworkConnection& connection) override;
  void OnClientSceneChanged(engine::NetworkConnection&) override {}
  // Players come through the character selection, never the layer's own request.
  void OnServerAddPlayer(engine::NetworkConnection& connection) override;
};

}  // namespace kv
