/*
 * Builds the worlds that player tests run in: the base constructor receives a callback that writes
 * the champion template and an item, then each client registers that template as a prefab.
 * AddChampion makes the player on the server and gives it to a connection, while Forge sends a
 * command straight from a client.
 */
#include "tests/player/PlayerWorld.h"

#include "engine/assets/Resources.h"
#include "net/NetworkClient.h"
#include "net/NetworkMessages.h"

namespace kv::test {
namespace {

constexpr const char* kChampion = R"({
  "type": "Template",
  "components": [
    {"type": "NetworkIdentity", "assetId": "0b6c2f2e-5d41-4b1a-9c3e-7a1f00e1a003"},
    {"type": "Player", "collider": ".", "syncInterval": 0},
    {"type": "PlayerSyncToOwner", "syncInterval": 0},
    {"type": "NetworkName"},
    {"type": "BoxCollider2D", "size": [1, 2]}
  ]})";

}  // namespace

PlayerWorlds::PlayerWorlds(int clientCount, const EntityData::MoreData& more)
    : EntityWorlds(clientCount, [&more](const TempResources& files) {
        files.Write("Templates/Champion", kChampion);
        files.Write("Items/HaircutTicket", R"({"type": "ScriptableItem", "maxStack": 10})");
        if (more) more(files);
      }) {
  for (int i = 0; i < clientCount; ++i) clientWorld(i).Get<engine::NetworkClient>().RegisterPrefab(champion());
}

const engine::Template& PlayerWorlds::champion() const {
  return *engine::Resources::Load<engine::Template>("Templates/Champion");
}

// The name is set before the object goes to the connection, so it is already in place when the
// player is added.
Player& PlayerWorlds::AddChampion(int i, const std::string& name, engine::Vector3 position) {
  engine::SceneObject& object = serverWorld.Instantiate(champion(), position);
  object.name(name);
  server().AddPlayerForConnection(*serverConnection(i), object);
  return *object.GetComponent<Player>();
}

void PlayerWorlds::Forge(int i, const Player& original, std::int32_t hash, std::span<const std::uint8_t> arguments) {
  // Without a copy on client i, the server object's component index is used, so the command is
  // sent all the same.
  const Player* copy = Copy<Player>(i, original);
  clientWorld(i).Get<engine::NetworkClient>().Send(
      engine::CommandMessage{original.netId(), copy ? copy->componentIndex() : original.componentIndex(), hash,
                             arguments});
}

}  // namespace kv::test
