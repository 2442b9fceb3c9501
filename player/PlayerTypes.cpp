/*
 * Enters the player's component types in the type registry, each under a string name and, for the
 * components, with its base class as the second template argument. The order runs from the bottom
 * up: engine navigation, physics and interface types, then the entity types, then Player and what
 * it requires, then the smaller components. Where a base and its derived type are both registered
 * here, the base comes first. Player also registers methods by name; these strings are not tied to
 * the functions by the compiler, so a renamed method needs its string looked at too.
 */
#include "player/PlayerTypes.h"

#include "core/entity/EntityTypes.h"
#include "engine/assets/Reflection.h"
#include "navigation/NavigationTypes.h"
#include "physics/PhysicsTypes.h"
#include "ui/UiTypes.h"
#include "player/AnimationDisableGob.h"
#include "player/AnimationEffect.h"
#include "player/CameraMMO2D.h"
#include "player/CopyPosition.h"
#include "player/CurveVelocity.h"
#include "player/DefaultVelocity.h"
#include "player/ExperienceType.h"
#include "player/NavMeshAgent2D.h"
#include "player/NavMeshObstacle2D.h"
#include "player/NavMeshPathfindingIterationsPerFrame.h"
#include "player/Player.h"
#include "player/PixelDensityCamera.h"
#include "player/PlayerSyncToOwner.h"
#include "player/movement/NetworkNavMeshAgent2D.h"
#include "player/movement/NetworkNavMeshAgentRubberbanding2D.h"
#include "player/SubAnimation.h"
#include "player/effects/AnimationRemoveGob.h"
#include "player/effects/SFXPlay.h"
#include "player/effects/SoundFootStep.h"
#include "player/effects/SoundOnEnable.h"
#include "player/effects/SpellJoystick.h"
#include "player/effects/SpawnTemporaryGob.h"
#include "player/effects/SpawnerNetworkGob.h"
#include "player/effects/TemporaryGob.h"
#include "player/effects/TemporaryNetworkGob.h"
#include "player/presentation/CircleRenderer.h"
#include "player/presentation/SortByDepth.h"
#include "player/presentation/TargetFollower.h"
#include "player/presentation/TransparencyObject.h"
#include "player/visuals/DelayedChange.h"
#include "player/visuals/HealthBar.h"
#include "player/visuals/SpriteSkin.h"
#include "player/visuals/TextMeshCopyText.h"
#include "player/visuals/TextMeshFadeAlpha.h"
#include "player/visuals/TextMeshScaleSize.h"

namespace kv {

// A new player component needs its header included above and a line in this function that names
// its direct base, placed after the line of that base if it is registered here.
void RegisterPlayerTypes() {
  // The engine's navigation and physics types go in ahead of the components that follow.
  engine::RegisterNavigationTypes();
  engine::RegisterPhysicsTypes();
  ui::RegisterUiTypes();  // the spell joystick's base
  // The registered string is independent of the C++ name: renaming the class leaves the string as
  // it was, and whatever looks the type up by that string depends on it.
  engine::Types::Register<NavMeshAgent2D, engine::Component>("NavMeshAgent2D");
  engine::Types::Register<NavMeshObstacle2D, engine::Component>("NavMeshObstacle2D");
  engine::Types::Register<NavMeshPathfindingIterationsPerFrame, engine::Component>(
      "NavMeshPathfindingIterationsPerFrame");
  // Player names Entity as its base further down, so the entity types are registered before it.
  RegisterEntityTypes();
  // An enumeration, and so the one registration here without a base class. Its values serve as
  // indices into the training lists, and PlayerSyncToOwner holds the current one as a small signed
  // number.
  engine::Types::Register<ExperienceType>("ExperienceType");
  // Registered ahead of Player, which requires it. Of the methods named for Player, the two
  // ExampleSlot handlers can also be reached through the table in Player::HandleMessage; a rename
  // has to cover both places.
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
  // From here on come smaller components, most of them derived directly from engine::Component and
  // none with a required component.
  engine::Types::Register<CurveVelocity, engine::Component>("CurveVelocity");
  engine::Types::Register<DefaultVelocity, engine::Component>("DefaultVelocity");
  engine::Types::Register<SortByDepth, engine::Component>("SortByDepth");
  engine::Types::Register<TransparencyObject, engine::Component>("TransparencyObject");
  engine::Types::Register<CircleRenderer, engine::Component>("CircleRenderer");
  engine::Types::Register<TargetFollower, engine::Component>("TargetFollower");
  engine::Types::Register<TextMeshCopyText, engine::Component>("TextMeshCopyText");
  engine::Types::Register<CameraMMO2D, engine::Component>("CameraMMO2D");
  engine::Types::Register<CopyPosition, engine::Component>("CopyPosition");
  engine::Types::Register<PixelDensityCamera, engine::Component>("PixelDensityCamera");
  // The two movement components are networked ones, so their base is NetworkBehaviourNonAlloc like
  // that of PlayerSyncToOwner.
  engine::Types::Register<NetworkNavMeshAgent2D, NetworkBehaviourNonAlloc>("NetworkNavMeshAgent2D");
  engine::Types::Register<NetworkNavMeshAgentRubberbanding2D, NetworkBehaviourNonAlloc>(
      "NetworkNavMeshAgentRubberbanding2D");
  // SubAnimation looks for its Entity among its parents when it starts; the registration itself
  // states no requirement for one.
  engine::Types::Register<SubAnimation, engine::Component>("SubAnimation");
  engine::Types::Register<AnimationDisableGob, engine::Component>("AnimationDisableGob");
  engine::Types::Register<AnimationEffect, engine::Component>("AnimationEffect");
  engine::Types::Register<AnimationRemoveGob, engine::Component>("AnimationRemoveGob");
  engine::Types::Register<TemporaryGob, engine::Component>("TemporaryGob");
  // Despite the name its registered base is the plain engine::Component; the same holds for
  // SpawnerNetworkGob below.
  engine::Types::Register<TemporaryNetworkGob, engine::Component>("TemporaryNetworkGob");
  engine::Types::Register<SpawnTemporaryGob, engine::Component>("SpawnTemporaryGob");
  engine::Types::Register<SpawnerNetworkGob, engine::Component>("SpawnerNetworkGob");
  engine::Types::Register<SFXPlay, engine::Component>("SFXPlay");
  // Derived from SFXPlay, which therefore has to stay on the line above.
  engine::Types::Register<SFXPlayOnEnable, SFXPlay>("SFXPlayOnEnable");
  engine::Types::Register<SoundOnEnable, engine::Component>("SoundOnEnable");
  engine::Types::Register<SoundFootStep, engine::Component>("SoundFootStep");
  // Its base is ui::Joystick, so this line relies on the call to RegisterUiTypes at the top.
  engine::Types::Register<SpellJoystick, ui::Joystick>("SpellJoystick");
  // The base of the two text mesh components that follow, and registered as a component in its own
  // right.
  engine::Types::Register<DelayedChange, engine::Component>("DelayedChange");
  engine::Types::Register<TextMeshFadeAlpha, DelayedChange>("TextMeshFadeAlpha");
  engine::Types::Register<TextMeshScaleSize, DelayedChange>("TextMeshScaleSize");
  engine::Types::Register<SpriteSkin, engine::Component>("SpriteSkin");
  engine::Types::Register<HealthBar, engine::Component>("HealthBar");
}

}  // namespace kv
