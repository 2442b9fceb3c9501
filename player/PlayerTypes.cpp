#include "player/PlayerTypes.h"

#include "core/entity/EntityTypes.h"
#include "engine/assets/Reflection.h"
#include "navigation/NavigationTypes.h"
#include "physics/PhysicsTypes.h"
#include "player/AnimationDisableGob.h"
#include "player/AnimationEffect.h"
#include "player/CameraMMO2D.h"
#include "player/CurveVelocity.h"
#include "player/ExperienceType.h"
#include "player/NavMeshAgent2D.h"
#include "player/NavMeshObstacle2D.h"
#include "player/NavMeshPathfindingIterationsPerFrame.h"
#include "player/Player.h"
#include "player/PlayerSyncToOwner.h"
#include "player/SubAnimation.h"

namespace kv {

void RegisterPlayerTypes() {
  engine::RegisterNavigationTypes();
  engine::RegisterPhysicsTypes();
  engine::Types::Register<NavMeshAgent2D, engine::Component>("NavMeshAgent2D");
  engine::Types::Register<NavMeshObstacle2D, engine::Component>("NavMeshObstacle2D");
  engine::Types::Register<NavMeshPathfindingIterationsPerFrame, engine::Component>(
      "NavMeshPathfindingIterationsPerFrame");
  RegisterEntityTypes();
  engine::Types::Register<ExperienceType>("ExperienceType");
  engine::Types::Register<PlayerSyncToOwner, NetworkBehaviourNonAlloc>("PlayerSyncToOwner");
  // Its stats and training read the owner-only state from the first frame.
  engine::Types::Register<Player, Entity>("Player")
      .Requires<PlayerSyncToOwner>()
      .Method("Awake_Example", &Player::Awake_Example)
      .Method("OnStartLocalPlayer_Example", &Player::OnStartLocalPlayer_Example)
      .Method("OnStartServer_Example", &Player::OnStartServer_Example)
      .Method("Start_Example", &Player::Start_Example)
      .Method("Start_ItemDrop", &Player::Start_ItemDrop)
      .Method("UpdateClient_Example", &Player::UpdateClient_Example)
      .Method("LateUpdate_Example", &Player::LateUpdate_Example)
      .Method("OnDestroy_Example", &Player::OnDestroy_Example)
      .Method("DealDamageAt_Example", &Player::DealDamageAt_Example)
      .Method("OnDeath_Example", &Player::OnDeath_Example)
      .Method("OnSelect_Example", &Player::OnSelect_Example)
      .Method("OnLevelUp_Example", &Player::OnLevelUp_Example)
      .Method("OnDragAndDrop_InventorySlot_ExampleSlot", &Player::OnDragAndDrop_InventorySlot_ExampleSlot)
      .Method("OnDragAndClear_ExampleSlot", &Player::OnDragAndClear_ExampleSlot);
  engine::Types::Register<CurveVelocity, engine::Component>("CurveVelocity");
  engine::Types::Register<CameraMMO2D, engine::Component>("CameraMMO2D");
  engine::Types::Register<SubAnimation, engine::Component>("SubAnimation");
  engine::Types::Register<AnimationDisableGob, engine::Component>("AnimationDisableGob");
  engine::Types::Register<AnimationEffect, engine::Component>("AnimationEffect");
}

}  // namespace kv
