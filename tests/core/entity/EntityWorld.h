#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/entity/Entity.h"
#include "core/tables/LinearInt.h"
#include "core/skills/ScriptableSkill.h"
#include "player/Player.h"
#include "player/PlayerSyncToOwner.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Preferences.h"
#include "engine/scene/World.h"
#include "net/LoopbackTransport.h"
#include "net/NetworkClient.h"
#include "net/NetworkIdentity.h"
#include "net/NetworkServer.h"
#include "tests/core/definitions/DefinitionFixture.h"

namespace kv::test {

// A skill kind for the entity tests: with `needsTarget` it wants a living
// target; it always reaches; its effect is `strike` raw damage to the target
// (true), or nothing without a target (false).
class StrikeSkill : public ScriptableSkill {
 public:
  bool needsTarget = true;
  LinearInt strike;

  bool CheckTarget(Entity& caster) const override;
  bool CheckDistance(Entity& caster, int skillLevel, engine::Vector2& destination) const override;
  bool Apply(Entity& caster, int skillLevel, Entity* specificTarget) const override;
  void Fields(engine::FieldVisitor& visitor) override;
};

// The data of the entity tests, in a resources folder of the test's own:
//  - skills "Strike" (10 mana, cast 1 s, cooldown 3 s, 20 damage), "Bow" (needs
//    a weapon of category "Bow"), "Lonely" (no target needed), "Rage" (gives 5
//    mana back), "Flash" (a cast animation and sound), "OpenChest", "Toughness"
//    (passive, +50 health);
//  - buffs "Haste" (2 s, speed +1, an image), "Poison" (-5 per second), "Regen"
//    (+10 per second), "Renewal" (10 % of the maximum per second), "Giant"
//    (size +0.5), "Stone" (freeze), "Ward" (insensible), "Keepsake" (survives death);
//  - items "Potion" (stacks of 10), "Shield" (block 0.3 from level 10), "Bow" (a weapon);
//  - templates "Templates/Goblin" (a monster with its overlays, a sprite that
//    flashes and a new-buff indicator), "Templates/Hero" (a player) and
//    "Templates/DamagePopup" (a label and an arc mover).
class EntityData {
 public:
  // Files a suite adds, written with the rest before anything is loaded.
  using MoreData = std::function<void(const TempResources&)>;
  explicit EntityData(const MoreData& more = {});
  const engine::Template& goblin() const;
  const engine::Template& hero() const;

 private:
  TempResources resources_;
};

// A server world and client worlds in one process over loopback, on one manual
// clock; Step advances it a tenth of a second and steps the server, then each
// client. Nothing here walks or looks through walls, so the worlds hold no
// ground: only the living things, their zones and what they show.
class EntityWorlds {
 public:
  explicit EntityWorlds(int clientCount = 2, const EntityData::MoreData& more = {});
  ~EntityWorlds();

  engine::NetworkServer& server() { return serverWorld.Get<engine::NetworkServer>(); }
  engine::World& clientWorld(int i) { return *clientWorlds_[static_cast<std::size_t>(i)]; }
  engine::LoopbackTransport& clientTransport(int i) { return *clientTransports_[static_cast<std::size_t>(i)]; }
  engine::NetworkConnection* serverConnection(int i);

  void Step(int frames = 1);
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 10 + 0.5)); }
  // Listens, connects every client and makes it ready.
  void ConnectAll();
  // A copy of the template spawned on the server at the position.
  template <class T>
  T& Spawn(const engine::Template& prototype, engine::Vector3 position = {}) {
    engine::SceneObject& object = serverWorld.Instantiate(prototype, position);
    server().Spawn(object);
    return *object.GetComponent<T>();
  }
  // A player spawned as client i's own, under its name when one is given.
  Player& AddPlayer(int i, engine::Vector3 position = {}, const std::string& name = {});
  // Client i's copy of a spawned entity, or none.
  template <class T>
  T* Copy(int i, const Entity& original) {
    engine::NetworkIdentity* copy = CopyIdentity(i, original.netId());
    return copy ? copy->GetComponent<T>() : nullptr;
  }
  // The numbers shown in client i's world, oldest first.
  std::vector<std::string> Numbers(int i);

  EntityData data;
  engine::ManualClock clock;
  engine::LoopbackTransport serverTransport;
  // The server's rolls (hits, misses, spreads) come from this seed.
  static constexpr std::uint32_t kSeed = 1;
  engine::World serverWorld;

 private:
  engine::NetworkIdentity* CopyIdentity(int i, std::uint32_t netId);
  std::vector<std::unique_ptr<engine::LoopbackTransport>> clientTransports_;
  // Each client keeps its preferences in the test's own folder.
  std::vector<std::unique_ptr<engine::Preferences>> clientPreferences_;
  std::vector<std::unique_ptr<engine::World>> clientWorlds_;
};

// A server without clients: the rules that run on the server alone, with
// entities made in code and spawned so that their calls have somewhere to go.
class ServerOnlyWorld {
 public:
  explicit ServerOnlyWorld(const EntityData::MoreData& more = {});
  ~ServerOnlyWorld();

  template <class T>
  T& Make(int level = 1, engine::Vector3 position = {}) {
    engine::SceneObject& object = world.CreateObject(typeid(T).name());
    object.AddComponent<engine::NetworkIdentity>();
    // A player finds its owner-only state on its object as it wakes.
    if constexpr (std::is_base_of_v<Player, T>) object.AddComponent<PlayerSyncToOwner>();
    T& entity = object.AddComponent<T>();
    object.transform().position(position);
    entity.level = level;
    world.Get<engine::NetworkServer>().Spawn(object);
    return entity;
  }
  void Step(int frames = 1);

  EntityData data;
  engine::ManualClock clock;
  engine::World world;
  engine::World::Scope scope{world};
};

}  // namespace kv::test
