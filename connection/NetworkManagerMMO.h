#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/Fields.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Object.h"
#include "net/NetworkAuthenticator.h"
#include "net/NetworkManager.h"

namespace engine {
class NetworkConnection;
class Sprite;
class Template;
class Transform;
}  // namespace engine

namespace kv {

class CTFManager;
class EquipmentItem;
class FootballManager;
class Player;

// The game's network manager: the connection state, the lobby and the data of
// character creation, and the statics other subsystems read (the game-mode
// managers, none until each registers itself when it starts; one set per
// program, like every static of the game).
class NetworkManagerMMO : public engine::NetworkManager {
 public:
  struct ClassInfo {
    // A class name as Player.className holds it.
    std::string name;
    const engine::Sprite* icon = nullptr;

    void Fields(engine::FieldVisitor& visitor) {
      visitor.Field("name", name);
      visitor.Field("icon", icon);
    }
  };

  // Server side: the connections logged in and not playing yet, with their account.
  std::map<const engine::NetworkConnection*, std::string> lobby;
  // The choices of character creation.
  std::vector<const EquipmentItem*> playerBody;
  std::vector<const EquipmentItem*> playerBeard;
  std::vector<const EquipmentItem*> playerHair;
  std::vector<ClassInfo> playerClassInfo;
  std::int32_t characterLimit = 4;
  std::int32_t characterNameMaxLength = 16;
  // Seconds between saves of the players (server side).
  float saveInterval = 60;

  static inline engine::Ref<FootballManager> footballManager;
  static inline engine::Ref<CTFManager> ctfManager;

  // At most characterNameMaxLength ASCII letters, digits and underscores.
  bool IsAllowedCharacterName(const std::string& characterName) const;

  // --- Server side ---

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
  // Players come through the character selection, never the layer's own request.
  void OnServerAddPlayer(engine::NetworkConnection& connection) override;
};

}  // namespace kv
