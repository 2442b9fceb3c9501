#include "player/PlayerTypes.h"

#include "core/entity/EntityTypes.h"
#include "engine/assets/Reflection.h"
#include "navigation/NavigationTypes.h"
#include "physics/PhysicsTypes.h"
#include "player/AnimationDisableGob.h"
#include "player/AnimationEffect.h"
#include "player/CameraMMO2D.h"
#include "player/CurveVelocity.h"
#include "player/NavMeshAgent2D.h"
#include "player/NavMeshObstacle2D.h"
#include "player/NavMeshPathfindingIterationsPerFrame.h"
#include "player/Player.h"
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
  engine::Types::Register<Player, Entity>("Player");
  engine::Types::Register<CurveVelocity, engine::Component>("CurveVelocity");
  engine::Types::Register<CameraMMO2D, engine::Component>("CameraMMO2D");
  engine::Types::Register<SubAnimation, engine::Component>("SubAnimation");
  engine::Types::Register<AnimationDisableGob, engine::Component>("AnimationDisableGob");
  engine::Types::Register<AnimationEffect, engine::Component>("AnimationEffect");
}

}  // namespace kv
