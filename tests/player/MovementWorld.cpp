/*
 * Builds the shared setting of the movement tests: template files, one parsed ground, a server
 * world and two client worlds that load it. The constructor writes the files, loads the ground
 * everywhere, registers the templates on each client and only then connects. After that AddWalker
 * and AddMover create objects on the server, and Frame moves the clock and steps all three worlds.
 */
#include "tests/player/MovementWorld.h"

#include <nlohmann/json.hpp>

#include "core/skills/SkillGeometry.h"
#include "engine/assets/Reflection.h"
#include "engine/assets/Resources.h"
#include "net/NetworkClient.h"
#include "player/GameServer.h"

namespace kv::test {
namespace {

// The speed stands twice, on the agent and as the player's base value, and both must agree with
// kSpeed in the header.
constexpr const char* kWalker = R"({
  "type": "Template", "tag": "Player",
  "components": [
    {"type": "NetworkIdentity", "assetId": "0b6c2f2e-5d41-4b1a-9c3e-7a1f00e1a0f1"},
    {"type": "NavMeshAgent2D", "_speed": 3.5},
    {"type": "NetworkNavMeshAgentRubberbanding2D", "agent": ".", "entity": ".", "syncInterval": 0.1},
    {"type": "Player", "collider": ".", "agent": ".", "rubberbanding": ".", "syncInterval": 0,
     "_speed": {"baseValue": 3.5}},
    {"type": "PlayerSyncToOwner", "syncInterval": 0},
    {"type": "NetworkName"},
    {"type": "BoxCollider2D", "size": [1, 1]}
  ]})";

// Its assetId differs from the walker's in the last digit; the two must stay distinct.
constexpr const char* kMover = R"({
  "type": "Template",
  "components": [
    {"type": "NetworkIdentity", "assetId": "0b6c2f2e-5d41-4b1a-9c3e-7a1f00e1a0f2"},
    {"type": "NavMeshAgent2D", "_speed": 3.5},
    {"type": "NetworkNavMeshAgent2D", "agent": ".", "syncInterval": 0.1}
  ]})";

// Boxes are given by centre and size: the obstacle spans x 19.5 to 20.5 and y 0 to 16, which
// leaves a passage from y = 16 to 20.
constexpr const char* kGround = R"({
  "type": "Scene",
  "objects": [
    {"name": "Settings", "components": [{"type": "NavMeshPathfindingIterationsPerFrame", "iterations": 100}]}
  ],
  "navigation": {
    "agentRadius": 0.25,
    "cellSize": 0.1,
    "walkable": [{"center": [20, 10], "size": [40, 20]}],
    "obstacles": [{"center": [20, 8], "size": [1, 16]}]
  }
})";

// Keeps every player in the state a test sets.
class StateKeeper : public GameServer {
 public:
  // Returning the current state means no transition, so a state set by a test lasts.
  EntityState UpdateServer(Player& player) override { return player.stateId(); }
};

}  // namespace

bool ReachSkill::CheckTarget(Entity& caster) const {
  const Entity* target = caster.target();
  return target && target->health() > 0;
}

// Dereferences the target, so CheckTarget must have returned true first.
bool ReachSkill::CheckDistance(Entity& caster, int skillLevel, engine::Vector2& destination) const {
  return SkillGeometry::InReach(caster, *caster.target(), castRange.Get(skillLevel), destination);
}

MovementWorlds::MovementWorlds()
    : EntityWorlds(2, [](const TempResources& files) {
        files.Write("Templates/Walker", kWalker);
        files.Write("Templates/Mover", kMover);
        // The name must match the "type" of the skill file written next.
        engine::Types::Register<ReachSkill, ScriptableSkill>("ReachSkill");
        files.Write("Skills/Jab", R"({"type": "ReachSkill", "castRange": {"baseValue": 1}})");
      }) {
  ground_ = engine::Scene::Parse(nlohmann::json::parse(kGround), "ground.json");
  {
    engine::World::Scope scope(serverWorld);
    serverWorld.LoadScene(*ground_);
    GameServer::Install(serverWorld, std::make_unique<StateKeeper>());
  }
  for (int i = 0; i < 2; ++i) {
    engine::World::Scope scope(clientWorld(i));
    clientWorld(i).LoadScene(*ground_);
    // Both templates are registered before ConnectAll, so a client knows them before the server
    // can spawn one.
    for (const char* prefab : {"Templates/Walker", "Templates/Mover"})
      clientWorld(i).Get<engine::NetworkClient>().RegisterPrefab(*engine::Resources::Load<engine::Template>(prefab));
  }
  ConnectAll();
}

Player& MovementWorlds::AddWalker(int i, const std::string& name, engine::Vector2 at) {
  const auto* walker = engine::Resources::Load<engine::Template>("Templates/Walker");
  engine::World::Scope scope(serverWorld);
  engine::SceneObject& object = serverWorld.Instantiate(*walker, {at.x, at.y, 0});
  // The name is set before the object goes to its connection, so the player is never spawned
  // unnamed.
  object.name(name);
  server().AddPlayerForConnection(*serverConnection(i), object);
  return *object.GetComponent<Player>();
}

NetworkNavMeshAgent2D& MovementWorlds::AddMover(engine::Vector2 at) {
  engine::World::Scope scope(serverWorld);
  engine::SceneObject& object = serverWorld.Instantiate(*engine::Resources::Load<engine::Template>("Templates/Mover"),
                                                        {at.x, at.y, 0});
  // Spawned without a connection: unlike a walker, no client gets it as its player.
  server().Spawn(object);
  return *object.GetComponent<NetworkNavMeshAgent2D>();
}

engine::Vector2 MovementWorlds::At(const engine::Component& walker) {
  const engine::Vector3 p = walker.transform().position();
  return {p.x, p.y};
}

void MovementWorlds::Frame(double seconds) {
  // The clock advances once for all worlds, then the server steps before the clients.
  clock.Advance(seconds);
  serverWorld.Step();
  for (int i = 0; i < 2; ++i) clientWorld(i).Step();
}

}  // namespace kv::test
