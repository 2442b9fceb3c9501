/*
 * Builds the surroundings for the skill tests: SkillData fills a resource folder with the sample
 * data plus a few test templates and skills, and SkillWorlds puts a server and a client on top of
 * it. The resources must be in place before a template is loaded, and the client must know the
 * prefabs before it connects. After that, time passes only through Step or by advancing the shared
 * clock, which keeps the runs repeatable.
 */
#include "tests/core/skills/SkillWorld.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/assets/Reflection.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/presentation/TextLabel.h"

namespace kv::test {
namespace {

namespace fs = std::filesystem;

// "TestWolf" is no type of the game; SkillData registers it for the recording monster, so the
// template cannot be loaded before that. The assetId must differ from those of the hero and the
// chest, which the client registers beside it.
constexpr const char* kWolf = R"({
  "type": "Template", "tag": "Monster",
  "components": [
    {"type": "NetworkIdentity", "assetId": "7a3e51c0-94d2-4e6b-8f1a-2d5c6b7e0001"},
    {"type": "TestWolf", "collider": ".", "_stamina": {"baseValue": 0},
     "damagePopupPrefab": "Templates/DamagePopup", "syncInterval": 0},
    {"type": "BoxCollider2D", "size": [1, 1]}
  ]})";

// The agent's radius of 0.25 equals the agentRadius the ground's navigation is built for, so
// change the two together. The effect mount is found by the name of the child object.
constexpr const char* kHero = R"({
  "type": "Template",
  "components": [
    {"type": "NetworkIdentity", "assetId": "7a3e51c0-94d2-4e6b-8f1a-2d5c6b7e0002"},
    {"type": "TestHero", "collider": ".", "agent": ".", "_effectMount": "Mount", "_stamina": {"baseValue": 0},
     "damagePopupPrefab": "Templates/DamagePopup", "syncInterval": 0},
    {"type": "PlayerSyncToOwner", "syncInterval": 0},
    {"type": "BoxCollider2D", "size": [1, 1]},
    {"type": "NavMeshAgent2D", "_radius": 0.25}
  ],
  "children": [{"name": "Mount", "position": [0.5, 0, 0]}]})";

constexpr const char* kChest = R"({
  "type": "Template",
  "components": [
    {"type": "NetworkIdentity", "assetId": "7a3e51c0-94d2-4e6b-8f1a-2d5c6b7e0003"},
    {"type": "Chest", "collider": ".", "needCast": true, "syncInterval": 0},
    {"type": "BoxCollider2D", "size": [1, 1]}
  ]})";

constexpr const char* kDamagePopup = R"({
  "type": "Template",
  "components": [{"type": "CurveVelocity"}],
  "children": [{"name": "Text", "components": [{"type": "TextLabel", "text": "template"}]}]})";

// The wall is given twice, as a collider for the sight and as an obstacle for the navigation.
// Centre (14, 4) and size (1, 8) have to match in both, or walking and seeing would disagree about
// where it stands.
constexpr const char* kGround = R"({
  "type": "Scene",
  "objects": [
    {"name": "Stone wall", "static": true, "position": [14, 4, 0],
     "components": [{"type": "BoxCollider2D", "size": [1, 8]}]}
  ],
  "navigation": {
    "agentRadius": 0.25,
    "cellSize": 0.1,
    "walkable": [{"center": [10, 5], "size": [20, 10]}],
    "obstacles": [{"center": [14, 4], "size": [1, 8]}]
  }
})";

}  // namespace

SkillData::SkillData() {
  engine::Types::Register<Wolf, Monster>("TestWolf");
  engine::Types::Register<Hero, Player>("TestHero");
  for (const fs::directory_entry& entry : fs::directory_iterator(KV_RESOURCES_DIR))
    if (entry.path().filename() != "Pending")
      fs::copy(entry.path(), engine::Resources::root() / entry.path().filename(), fs::copy_options::recursive);
  resources_.Write("Templates/Wolf", kWolf);
  resources_.Write("Templates/Hero", kHero);
  resources_.Write("Templates/Chest", kChest);
  resources_.Write("Templates/DamagePopup", kDamagePopup);
  resources_.Write("Skills/Test/Execute", R"({"type": "TargetDamageSkill", "maxEnemyHealth": 0.3,
      "castRange": {"baseValue": 2}})");
  resources_.Write("Skills/Test/Quake", R"({"type": "AreaDamageSkill", "damagePct": 0.1,
      "castRange": {"baseValue": 3}, "stunChance": {"baseValue": 0.5}, "stunTime": {"baseValue": 2}})");
  resources_.Write("Skills/Test/Dud", R"({"type": "TargetProjectileSkill", "manaCosts": {"baseValue": 5}})");
  resources_.Write("Skills/Test/Curse", R"({"type": "TargetBuffSkill", "canBuffSelf": false,
      "canBuffEnemies": true, "castRange": {"baseValue": 3}, "effect": "Templates/Effects/Buff Aura"})");
  resources_.Write("Skills/Test/Vigour", R"({"type": "TargetBuffSkill", "healthMaxPctBonus": {"baseValue": 20}})");
  resources_.Write("Skills/Test/Terror", R"({"type": "AreaBuffSkill", "enemy": true,
      "castRange": {"baseValue": 3}})");
}

SkillWorlds::SkillWorlds()
    : ground(engine::Scene::Parse(nlohmann::json::parse(kGround), "ground.json")),
      serverWorld("server", clock),
      clientWorld("client", clock) {
  serverWorld.random().InitState(1);  // the same rolls in every run
  serverWorld.LoadScene(*ground);
  clientWorld.LoadScene(*ground);
  auto& client = clientWorld.Get<engine::NetworkClient>();
  // The damage popup is left out because its template has no NetworkIdentity. The effects below
  // are registered as a whole folder, so a new effect template there needs no change here.
  for (const char* prototype : {"Templates/Wolf", "Templates/Hero", "Templates/Chest"})
    client.RegisterPrefab(*engine::Resources::Load<engine::Template>(prototype));
  for (const engine::Template* effect : engine::Resources::LoadAll<engine::Template>("Templates/Effects"))
    client.RegisterPrefab(*effect);

  server().Listen(serverTransport, "127.0.0.1", 7777);
  client.Connect(clientTransport, "127.0.0.1", 7777);
  // The server steps before the client, so what the client sends in one frame can be handled by
  // the server in the next at the earliest. Two frames leave room for the connection before Ready,
  // and two more for what Ready sets off.
  Step(2);
  client.Ready();
  Step(2);
}

SkillWorlds::~SkillWorlds() = default;

void SkillWorlds::Step(int frames) {
  for (int f = 0; f < frames; ++f) {
    // Both worlds read this one clock, so it advances once per frame and not once per world.
    clock.Advance(0.1);
    serverWorld.Step();
    clientWorld.Step();
  }
}

engine::SceneObject& SkillWorlds::SpawnObject(const std::string& templatePath, engine::Vector3 position) {
  engine::SceneObject& object =
      serverWorld.Instantiate(*engine::Resources::Load<engine::Template>(templatePath), position);
  server().Spawn(object);
  return object;
}

std::vector<std::string> SkillWorlds::Numbers() {
  std::vector<std::string> numbers;
  // Instances carry the template's name with "(Clone)" added, so renaming the popup template would
  // leave this list empty without an error.
  for (engine::SceneObject* object : clientWorld.objects())
    if (object->name() == "DamagePopup(Clone)")
      if (auto* label = object->GetComponentInChildren<engine::TextLabel>()) numbers.push_back(label->text);
  return numbers;
}

}  // namespace kv::test
