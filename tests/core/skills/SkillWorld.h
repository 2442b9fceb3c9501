#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/entity/Entity.h"
#include "core/support/Extensions.h"
#include "core/skills/ScriptableSkill.h"
#include "engine/runtime/Clock.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "net/LoopbackTransport.h"
#include "net/NetworkClient.h"
#include "net/NetworkIdentity.h"
#include "net/NetworkServer.h"
#include "net/SpawnedObjects.h"
#include "player/Player.h"
#include "tests/core/definitions/DefinitionFixture.h"
#include "world/Monster.h"

namespace kv::test {

// One DealDamageAt call, as the caster made it.
struct DealtHit {
  Entity* victim;
  std::int32_t amount;
  float stunChance;
  float stunTime;
  bool fromDot;
  bool fromPctDamage;
};

// A kind of living thing that remembers the hits it deals, then deals them.
template <class Kind>
class Recording : public Kind {
 public:
  std::vector<DealtHit> hits;

  void DealDamageAt(Entity* entity, std::int32_t amount, float stunChance, float stunTime, bool fromDot,
                    bool fromPctDamage) override {
    hits.push_back({entity, amount, stunChance, stunTime, fromDot, fromPctDamage});
    Kind::DealDamageAt(entity, amount, stunChance, stunTime, fromDot, fromPctDamage);
  }
};
using Wolf = Recording<Monster>;
using Hero = Recording<Player>;

// The game's sample data (resources/, without Pending/) in a folder of the test's
// own, with what these tests add:
//  - templates "Templates/Wolf" (a monster with a 1 x 1 collider) and
//    "Templates/Hero" (a player with a 1 x 1 collider, a navigation agent and an
//    effect mount half a unit to its right), both without stamina, so 100 health
//    at most; "Templates/Chest" (a chest that needs the cast) and
//    "Templates/DamagePopup";
//  - skills "Execute" (single target, maxEnemyHealth 0.3, range 2), "Quake"
//    (area, 10 % of the maximum health, range 3), "Dud" (a projectile skill
//    without its projectile, 5 mana), "Curse" (a buff for enemies only, range 3),
//    "Vigour" (+20 % maximum health, on oneself) and "Terror" (an area buff on
//    enemies, range 3).
class SkillData {
 public:
  SkillData();
  static const ScriptableSkill& Skill(const std::string& name) {
    return ScriptableSkill::Get(Extensions::GetStableHashCode(name));
  }

 private:
  TempResources resources_;
};

// A server world and one client over loopback, on one manual clock, connected and
// ready; both hold the ground: walkable from (0, 0) to (20, 10), with a stone wall
// from (13.5, 0) to (14.5, 8) that blocks both the sight and the navigation mesh.
// Step advances a tenth of a second and steps the server, then the client.
class SkillWorlds {
 public:
  SkillWorlds();
  ~SkillWorlds();

  engine::NetworkServer& server() { return serverWorld.Get<engine::NetworkServer>(); }
  void Step(int frames = 1);
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 10 + 0.5)); }

  // A copy of the template spawned on the server at the point, with full health
  // and mana.
  template <class T>
  T& Spawn(const std::string& templatePath, engine::Vector3 position) {
    T& entity = *SpawnObject(templatePath, position).GetComponent<T>();
    entity.health(entity.healthMax());
    entity.mana(entity.manaMax());
    return entity;
  }
  Wolf& SpawnWolf(engine::Vector3 position) { return Spawn<Wolf>("Templates/Wolf", position); }
  Hero& SpawnHero(engine::Vector3 position) { return Spawn<Hero>("Templates/Hero", position); }
  // The client's copy of a spawned object's component, or none.
  template <class T>
  T* Copy(const engine::NetworkBehaviour& original) {
    const engine::SpawnedObjects* spawned = clientWorld.Find<engine::SpawnedObjects>();
    engine::NetworkIdentity* copy = spawned ? spawned->Find(original.netId()) : nullptr;
    return copy ? copy->GetComponent<T>() : nullptr;
  }
  // The numbers shown in the client's world, oldest first.
  std::vector<std::string> Numbers();

  SkillData data;
  engine::ManualClock clock;
  std::unique_ptr<engine::Scene> ground;
  engine::LoopbackTransport serverTransport;
  engine::LoopbackTransport clientTransport;
  engine::World serverWorld;
  engine::World clientWorld;

 private:
  engine::SceneObject& SpawnObject(const std::string& templatePath, engine::Vector3 position);
};

// How many components of the kind the world holds.
template <class T>
std::size_t Count(const engine::World& world) {
  return world.FindObjectsOfType<T>().size();
}

}  // namespace kv::test
