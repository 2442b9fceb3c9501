/*
 * Sets up server and client worlds around a player template, the doll, with the item, sprite and
 * sound files it refers to. The data is written through the base class, which is constructed
 * first; then each client registers the doll, and AddDoll creates one on the server for a client's
 * connection. RecordCommands can take the place of the server's command handling, and the free
 * functions look up items and read back the sprites a player wears.
 */
#include "tests/player/DollWorld.h"

#include <filesystem>
#include <fstream>

#include "core/items/ScriptableItem.h"
#include "core/support/Extensions.h"
#include "engine/assets/Resources.h"
#include "net/NetworkClient.h"
#include "net/NetworkMessages.h"
#include "net/NetworkServer.h"
#include "player/SubAnimation.h"
#include "tests/player/PlayerData.h"

namespace kv::test {
namespace {

// The order of equipmentInfo gives the slot numbers: Hair 0, Head 1, Chest 2, WeaponSword 3,
// Shield 4, Cosmetic 5. The last has no location and so no layer to draw on. Slots refer to
// children by name, so renaming a child means changing its location too.
constexpr const char* kDoll = R"({
  "type": "Template",
  "components": [
    {"type": "NetworkIdentity", "assetId": "0b6c2f2e-5d41-4b1a-9c3e-7a1f00e1a0d0"},
    {"type": "Player", "collider": ".", "audioSource": ".", "nameOverlay": "Name", "guildOverlay": "Guild",
     "m_IsWritingIndicator": "Writing", "m_IsAFKIndicator": "Afk", "particuleVisuals": ["Sparkle"],
     "lootSound": "Sounds/Loot", "trumpetSound": "Sounds/Trumpet", "hohochristmas": "Sounds/Hoho",
     "coinsSound": "Sounds/Coins", "LightPlayer": "Light", "syncInterval": 0,
     "equipmentInfo": [
       {"requiredCategory": "Hair", "location": "Hair"},
       {"requiredCategory": "Head", "location": "Head"},
       {"requiredCategory": "Chest", "location": "Chest"},
       {"requiredCategory": "WeaponSword", "location": "Weapon"},
       {"requiredCategory": "Shield", "location": "Shield"},
       {"requiredCategory": "Cosmetic"}]},
    {"type": "PlayerSyncToOwner", "syncInterval": 0},
    {"type": "NetworkName"},
    {"type": "BoxCollider2D", "size": [1, 2]},
    {"type": "AudioSource"}
  ],
  "children": [
    {"name": "Body", "components": [{"type": "SpriteRenderer"}]},
    {"name": "Hair", "components": [{"type": "SpriteRenderer"}, {"type": "SubAnimation", "renderer": "."}]},
    {"name": "Head", "components": [{"type": "SpriteRenderer"}, {"type": "SubAnimation", "renderer": "."}]},
    {"name": "Chest", "components": [{"type": "SpriteRenderer"}, {"type": "SubAnimation", "renderer": "."}]},
    {"name": "Weapon", "components": [{"type": "SpriteRenderer"}, {"type": "SubAnimation", "renderer": "."}]},
    {"name": "Shield", "components": [{"type": "SpriteRenderer"}, {"type": "SubAnimation", "renderer": "."}]},
    {"name": "Name", "components": [{"type": "TextLabel", "material": {"properties": ["_UnderlayColor"]}}]},
    {"name": "Guild", "components": [{"type": "TextLabel"}]},
    {"name": "Writing", "active": false},
    {"name": "Afk", "active": false},
    {"name": "Sparkle", "active": false, "components": [{"type": "ParticleEmitter"}]},
    {"name": "Light", "active": false}
  ]})";

void WriteDollData(const TempResources& files) {
  WritePlayerData(files);
  files.Write("Templates/Doll", kDoll);
  // The fixed part ends in a comma and the closing brace is added here, so fields must be at least
  // one JSON member, without braces or a comma at either end.
  auto equipment = [&files](const std::string& name, const std::string& fields) {
    files.Write("Items/" + name, R"({"type": "EquipmentItem", "maxStack": 1, "sellable": true, "tradable": true, )" +
                                     fields + "}");
  };
  equipment("Long Hair", R"("category": "Hair", "sprites": ["Sprites/Hair"])");
  // Head and HeadVisual each get one item that hides the hair and one that does not: Helmet and
  // Hat, Crown and Circlet.
  equipment("Helmet", R"("category": "Head", "hideHair": true, "sprites": ["Sprites/Helmet"])");
  equipment("Hat", R"("category": "Head", "sprites": ["Sprites/Hat"])");
  equipment("Crown", R"("category": "HeadVisual", "hideHair": true, "sprites": ["Sprites/Crown"])");
  equipment("Circlet", R"("category": "HeadVisual", "sprites": ["Sprites/Circlet"])");
  equipment("Plate", R"("category": "Chest", "sprites": ["Sprites/Plate"])");
  equipment("Robe", R"("category": "ChestVisual", "sprites": ["Sprites/Robe"])");
  equipment("Glow Blade", R"("category": "WeaponSword", "particuleVisual": 0, "particuleColor": [255, 0, 0, 255])");
  // The doll lists a single entry in particuleVisuals, so 0 on the Glow Blade is its only index
  // and 7 lies beyond the end.
  equipment("Broken Blade", R"("category": "WeaponSword", "particuleVisual": 7)");
  for (const char* file : {"Sprites/Hair.png", "Sprites/Helmet.png", "Sprites/Hat.png", "Sprites/Crown.png",
                           "Sprites/Circlet.png", "Sprites/Plate.png", "Sprites/Robe.png", "Sounds/Loot.wav",
                           "Sounds/Trumpet.wav", "Sounds/Hoho.wav"}) {
    // The path is built from the current resource root and not from files, so the root must
    // already point to the test's folder. The directories come first because an ofstream does not
    // create them. The files stay empty: they can be found by path but hold no picture or sound.
    const std::filesystem::path path = engine::Resources::root() / file;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "";
  }
}

// The loaded pointer is dereferenced unchecked, so WriteDollData must have written the template
// before the first call.
const engine::Template& Doll() { return *engine::Resources::Load<engine::Template>("Templates/Doll"); }

}  // namespace

DollWorlds::DollWorlds(int clientCount) : PlayerWorlds(clientCount, WriteDollData) {
  // Every client needs the template registered before the server spawns a doll, to be able to
  // build its own copy.
  for (int i = 0; i < clientCount; ++i) clientWorld(i).Get<engine::NetworkClient>().RegisterPrefab(Doll());
}

// Creates the doll in the server's world and makes it the player of client i, whose server
// connection must exist because it is dereferenced.
Player& DollWorlds::AddDoll(int i, const std::string& name) {
  engine::SceneObject& object = serverWorld.Instantiate(Doll());
  object.name(name);
  Player& player = *object.GetComponent<Player>();
  // Name and empty slots are set before the doll is given to the connection, so it is complete
  // when it becomes a player.
  for (int slot = 0; slot < kSlots; ++slot) player.equipment.Add(ItemSlot());
  server().AddPlayerForConnection(*serverConnection(i), object);
  return player;
}

// From this call on the server records commands instead of running them. The handler keeps a
// pointer to this object, and the returned reference is to the live list, which grows as messages
// arrive.
std::vector<DollWorlds::Sent>& DollWorlds::RecordCommands() {
  server().UnregisterHandler<engine::CommandMessage>();
  server().RegisterHandler<engine::CommandMessage>([this](const engine::CommandMessage& message) {
    Sent sent{message.functionHash, {}};
    // Reads the payload as 32-bit integers, lowest byte first: 44, 1, 0, 0 gives 44 + 256 = 300,
    // and four bytes of 255 give -1. One to three bytes left at the end are ignored. Each byte is
    // widened to unsigned before the shift, so the top one cannot run into a sign bit.
    for (std::size_t at = 0; at + 4 <= message.payload.size(); at += 4)
      sent.arguments.push_back(static_cast<std::int32_t>(
          static_cast<std::uint32_t>(message.payload[at]) | static_cast<std::uint32_t>(message.payload[at + 1]) << 8 |
          static_cast<std::uint32_t>(message.payload[at + 2]) << 16 |
          static_cast<std::uint32_t>(message.payload[at + 3]) << 24));
    sent_.push_back(std::move(sent));
  });
  return sent_;
}

// The lookup goes by the hash of the name, so it must be spelled as the item is, blanks included,
// as in "Long Hair".
Item ItemNamed(const char* name) { return Item(ScriptableItem::Get(Extensions::GetStableHashCode(name))); }

// Slot is an unchecked index into equipmentInfo and must be one with a location, which for the
// doll means 0 to 4.
std::vector<std::string> LayerSprites(const Player& player, int slot) {
  std::vector<std::string> names;
  const SubAnimation* layer = player.equipmentInfo[static_cast<std::size_t>(slot)].location.get();
  // A null sprite becomes an empty name instead of being skipped, so each name keeps the position
  // of its sprite.
  for (const engine::Sprite* sprite : layer->spritesToAnimate) names.push_back(sprite ? sprite->name() : "");
  return names;
}

}  // namespace kv::test
