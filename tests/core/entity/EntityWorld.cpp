/*
 * Builds the data and the worlds in which entity tests run. EntityData writes definitions,
 * templates and empty media files into a temporary resources folder, and the two world fixtures
 * hold one so that the files exist before anything is loaded. EntityWorlds joins a server and
 * several clients over loopback: connect them first, then add players, then step and inspect the
 * clients' copies. ServerOnlyWorld starts a server with no transport for rules that need no
 * client. Time moves only through Step, a tenth of a second per frame, and the server's rolls use
 * a fixed seed, so runs repeat.
 */
#include "tests/core/entity/EntityWorld.h"

#include <filesystem>
#include <fstream>

#include "engine/assets/Reflection.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/presentation/TextLabel.h"
#include "net/SpawnedObjects.h"

namespace kv::test {

// A missing target and a dead one are both refused, unless the definition needs no target at all.
bool StrikeSkill::CheckTarget(Entity& caster) const {
  const Entity* target = caster.target();
  return !needsTarget || (target && target->health() > 0);
}

// The destination is cleared even though the answer is always yes, so the caller is not left with
// an old position in it.
bool StrikeSkill::CheckDistance(Entity&, int, engine::Vector2& destination) const {
  destination = {};
  return true;
}

// Works on the caster's own target and ignores the one passed in. "Lonely" therefore passes
// CheckTarget without a target, yet still returns false here and deals nothing.
bool StrikeSkill::Apply(Entity& caster, int skillLevel, Entity*) const {
  Entity* target = caster.target();
  if (!target) return false;
  caster.DealDamageAt(target, strike.Get(skillLevel), 0, 0, false, false);
  return true;
}

// The base fields are visited too, so that a StrikeSkill file can set common values such as mana
// costs and cast time. A field left out of a file keeps its default, which for needsTarget is
// true.
void StrikeSkill::Fields(engine::FieldVisitor& visitor) {
  ScriptableSkill::Fields(visitor);
  visitor.Field("needsTarget", needsTarget);
  visitor.Field("strike", strike);
}

namespace {

// Values such as "Name", "Level" and "Sprite" refer to the children listed below, so renaming a
// child means changing the reference as well. The assetId must differ from the hero's, because
// every client registers both templates. The stunned label starts inactive.
constexpr const char* kGoblin = R"({
  "type": "Template", "tag": "Monster",
  "components": [
    {"type": "NetworkIdentity", "assetId": "0b6c2f2e-5d41-4b1a-9c3e-7a1f00e1a001"},
    {"type": "Monster", "collider": ".", "audioSource": ".", "animator": "Sprite", "nameOverlay": "Name",
     "levelOverlay": "Level", "levelUpOverlay": "Level", "stunnedOverlay": "Stunned", "damagePopupPrefab": "Templates/DamagePopup",
     "hitSound": "Sounds/Hit", "audioOnDead": "Sounds/Death", "syncInterval": 0},
    {"type": "NetworkName"},
    {"type": "BoxCollider2D", "size": [1, 2]},
    {"type": "AudioSource"}
  ],
  "children": [
    {"name": "Name", "components": [{"type": "TextLabel"}]},
    {"name": "Level", "components": [{"type": "TextLabel"}]},
    {"name": "Stunned", "active": false, "components": [{"type": "TextLabel"}]},
    {"name": "Sprite", "components": [
      {"type": "Animator", "parameters": [{"name": "MOVING", "type": "Bool"}, {"name": "DEAD", "type": "Bool"}]},
      {"type": "SpriteRenderer", "material": {"properties": ["_MaskColor", "_MaskAmount"]}}]},
    {"name": "NewBuff", "components": [{"type": "UINewBuff"}]}
  ]})";

// Carries PlayerSyncToOwner beside Player, since a player looks for it on its own object. The
// LevelUp child starts inactive.
constexpr const char* kHero = R"({
  "type": "Template",
  "components": [
    {"type": "NetworkIdentity", "assetId": "0b6c2f2e-5d41-4b1a-9c3e-7a1f00e1a002"},
    {"type": "Player", "collider": ".", "audioSource": ".", "nameOverlay": "Name", "levelOverlay": "Level",
     "damagePopupPrefab": "Templates/DamagePopup", "hitSound": "Sounds/Hit", "coinsSound": "Sounds/Coins",
     "levelUpSound": "Sounds/LevelUp", "levelUpAnim": "LevelUp", "syncInterval": 0},
    {"type": "PlayerSyncToOwner", "syncInterval": 0},
    {"type": "BoxCollider2D", "size": [1, 2]},
    {"type": "AudioSource"}
  ],
  "children": [
    {"name": "Name", "components": [{"type": "TextLabel"}]},
    {"name": "Level", "components": [{"type": "TextLabel"}]},
    {"name": "LevelUp", "active": false, "components": [
      {"type": "Animator", "parameters": [{"name": "start", "type": "Trigger"}]},
      {"type": "AnimationDisableGob", "animator": "."}]}
  ]})";

// The label starts as "template", so a popup whose number was never filled in shows up in Numbers
// under that word.
constexpr const char* kDamagePopup = R"({
  "type": "Template",
  "components": [{"type": "CurveVelocity"}],
  "children": [{"name": "Text", "components": [{"type": "TextLabel", "text": "template"}]}]})";

}  // namespace

EntityData::EntityData(const MoreData& more) {
  // Registered before any definition is loaded, since the files below name this type.
  engine::Types::Register<StrikeSkill, ScriptableSkill>("StrikeSkill");
  // Only base values are given, with no bonus per level, so Strike deals 20 at every skill level.
  resources_.Write("Skills/Strike", R"({"type": "StrikeSkill", "manaCosts": {"baseValue": 10},
      "castTime": {"baseValue": 1}, "cooldown": {"baseValue": 3}, "strike": {"baseValue": 20},
      "castSound": "Sounds/Cast"})");
  resources_.Write("Skills/Bow", R"({"type": "StrikeSkill", "requiredWeaponCategory": "Bow"})");
  resources_.Write("Skills/Rage", R"({"type": "StrikeSkill", "manaBack": {"baseValue": 5}, "strike": {"baseValue": 1}})");
  // The files here leave out the extension; the matching .png and .wav files are created at the
  // end of this constructor.
  resources_.Write("Skills/Flash", R"({"type": "StrikeSkill", "castAnim": "Templates/CastFlash",
      "castAnimSwitchSprite": "Sprites/Haste", "castSound": "Sounds/Cast"})");
  resources_.Write("Templates/CastFlash", R"({"type": "Template", "components": [
      {"type": "Animator", "parameters": [{"name": "LookX", "type": "Float"}, {"name": "LookY", "type": "Float"}]},
      {"type": "SpriteRenderer"},
      {"type": "AnimationEffect", "animator": ".", "animRenderer": "."}]})");
  resources_.Write("Skills/OpenChest", R"({"type": "StrikeSkill"})");
  resources_.Write("Skills/Lonely", R"({"type": "StrikeSkill", "needsTarget": false})");
  resources_.Write("Skills/Toughness", R"({"type": "PassiveSkill", "healthMaxBonus": {"baseValue": 50}})");
  resources_.Write("Buffs/Haste", R"({"type": "TestBuffSkill", "buffTime": {"baseValue": 2},
      "speedBonus": {"baseValue": 1}, "image": "Sprites/Haste"})");
  resources_.Write("Buffs/Poison", R"({"type": "TestBuffSkill", "buffTime": {"baseValue": 10},
      "healthPerSecondBonus": {"baseValue": -5}})");
  resources_.Write("Buffs/Regen", R"({"type": "TestBuffSkill", "buffTime": {"baseValue": 10},
      "healthPerSecondBonus": {"baseValue": 10}})");
  resources_.Write("Buffs/Renewal", R"({"type": "TestBuffSkill", "buffTime": {"baseValue": 60},
      "healthPercentPerSecondBonus": {"baseValue": 0.1}})");
  resources_.Write("Buffs/Giant", R"({"type": "TestBuffSkill", "buffTime": {"baseValue": -1}, "bonusSize": 0.5})");
  resources_.Write("Buffs/Stone", R"({"type": "TestBuffSkill", "buffTime": {"baseValue": 5}, "freeze": true})");
  resources_.Write("Buffs/Ward", R"({"type": "TestBuffSkill", "buffTime": {"baseValue": 5}, "insensible": true})");
  resources_.Write("Buffs/Keepsake", R"({"type": "TestBuffSkill", "buffTime": {"baseValue": -1},
      "remainAfterDeath": true})");
  resources_.Write("Items/Potion", R"({"type": "ScriptableItem", "maxStack": 10})");
  resources_.Write("Items/Shield", R"({"type": "EquipmentItem", "category": "Shield", "maxStack": 1,
      "blockChanceBonus": 0.3, "minLevel": 10})");
  resources_.Write("Items/Longbow", R"({"type": "WeaponItem", "category": "BowLong", "maxStack": 1})");
  resources_.Write("Templates/Goblin", kGoblin);
  resources_.Write("Templates/Hero", kHero);
  resources_.Write("Templates/DamagePopup", kDamagePopup);
  // Tested first because the default is an empty function, and calling one throws
  // std::bad_function_call.
  if (more) more(resources_);
  for (const char* file : {"Sprites/Haste.png", "Sounds/Hit.wav", "Sounds/Death.wav", "Sounds/Coins.wav",
                           "Sounds/LevelUp.wav", "Sounds/Cast.wav"})
  {
    const std::filesystem::path path = engine::Resources::root() / file;
    // Opening a file for writing does not create its folder, so the folder comes first.
    std::filesystem::create_directories(path.parent_path());
    // The file stays empty; the temporary stream creates it and closes it at the end of the
    // statement.
    std::ofstream(path) << "";
  }
}

const engine::Template& EntityData::goblin() const { return *engine::Resources::Load<engine::Template>("Templates/Goblin"); }
const engine::Template& EntityData::hero() const { return *engine::Resources::Load<engine::Template>("Templates/Hero"); }

// The data member is declared before the worlds and so built before them, which puts the files in
// place before a world can load any.
EntityWorlds::EntityWorlds(int clientCount, const EntityData::MoreData& more)
    : data(more), serverWorld("server", clock) {
  serverWorld.random().InitState(kSeed);  // the same rolls in every run
  // Transport, world and preferences of one client share the index i. Names count from one: client
  // 0 is "client1".
  for (int i = 0; i < clientCount; ++i) {
    clientTransports_.push_back(std::make_unique<engine::LoopbackTransport>());
    clientWorlds_.push_back(std::make_unique<engine::World>("client" + std::to_string(i + 1), clock));
    clientPreferences_.push_back(std::make_unique<engine::Preferences>(
        engine::Resources::root() / ("client" + std::to_string(i + 1) + ".preferences")));
    clientWorlds_.back()->preferences(*clientPreferences_.back());
    auto& client = clientWorlds_.back()->Get<engine::NetworkClient>();
    // Registered before connecting, so that a client can build its copy when the server spawns
    // either template.
    client.RegisterPrefab(data.goblin());
    client.RegisterPrefab(data.hero());
  }
}

// Client worlds go first, while the clock, the transports and the preferences they refer to still
// exist.
EntityWorlds::~EntityWorlds() { clientWorlds_.clear(); }

// Connection ids start at 1, so client i is found under i + 1. This relies on ConnectAll
// connecting the clients in index order. Gives null until the client is connected.
engine::NetworkConnection* EntityWorlds::serverConnection(int i) {
  auto found = server().connections().find(i + 1);
  return found == server().connections().end() ? nullptr : found->second.get();
}

// The server steps before the clients, so its messages can arrive in the same frame, while what a
// client sends is handled in the next frame at the earliest.
void EntityWorlds::Step(int frames) {
  for (int f = 0; f < frames; ++f) {
    clock.Advance(0.1);
    serverWorld.Step();
    for (auto& world : clientWorlds_) world->Step();
  }
}

void EntityWorlds::ConnectAll() {
  // The server listens before the first client tries to connect.
  server().Listen(serverTransport, "127.0.0.1", 7777);
  for (std::size_t i = 0; i < clientWorlds_.size(); ++i)
    clientWorlds_[i]->Get<engine::NetworkClient>().Connect(*clientTransports_[i], "127.0.0.1", 7777);
  // Two frames let each request reach the server and the answer come back; a client reports ready
  // only after that.
  Step(2);
  for (auto& world : clientWorlds_) world->Get<engine::NetworkClient>().Ready();
  Step(2);
}

// Needs ConnectAll first, because the connection of client i is used without a null check. The
// name is set before the object is handed to the server, so it is already in place when the player
// spawns.
Player& EntityWorlds::AddPlayer(int i, engine::Vector3 position, const std::string& name) {
  engine::SceneObject& object = serverWorld.Instantiate(data.hero(), position);
  if (!name.empty()) object.name(name);
  server().AddPlayerForConnection(*serverConnection(i), object);
  return *object.GetComponent<Player>();
}

// The net id is the same on both sides, so the original's id finds the copy. A client that has no
// table of spawned objects yet gives none, like an unknown id.
engine::NetworkIdentity* EntityWorlds::CopyIdentity(int i, std::uint32_t netId) {
  const engine::SpawnedObjects* spawned = clientWorld(i).Find<engine::SpawnedObjects>();
  return spawned ? spawned->Find(netId) : nullptr;
}

std::vector<std::string> EntityWorlds::Numbers(int i) {
  std::vector<std::string> numbers;
  // Popups are recognised by the name a copy of the template gets, so renaming that template would
  // leave this list empty.
  for (engine::SceneObject* object : clientWorld(i).objects())
    if (object->name() == "DamagePopup(Clone)")
      if (auto* label = object->GetComponentInChildren<engine::TextLabel>()) numbers.push_back(label->text);
  return numbers;
}

ServerOnlyWorld::ServerOnlyWorld(const EntityData::MoreData& more) : data(more), world("server", clock) {
  world.random().InitState(EntityWorlds::kSeed);  // the same rolls in every run
  // Started here, with no transport, because Make spawns each entity on this server.
  world.Get<engine::NetworkServer>().Start();
}

ServerOnlyWorld::~ServerOnlyWorld() = default;

// A buff of 2 seconds such as Haste lasts about twenty of these frames; without a step it does not
// run out.
void ServerOnlyWorld::Step(int frames) {
  for (int f = 0; f < frames; ++f) {
    clock.Advance(0.1);
    world.Step();
  }
}

}  // namespace kv::test
