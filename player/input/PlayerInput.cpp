// The player's client step: the local player's keys, clicks, touches and
// joystick, the nearest target and the skill use that walks into range first.
#include <algorithm>
#include <optional>
#include <vector>

#include "core/skills/ScriptableSkill.h"
#include "core/support/Extensions.h"
#include "core/support/SideCheck.h"
#include "core/support/Utils.h"
#include "engine/input/Input.h"
#include "engine/runtime/Log.h"
#include "engine/scene/World.h"
#include "inventory/ground/ItemDrop.h"
#include "net/NetworkIdentity.h"
#include "physics/Collider2D.h"
#include "physics/Physics2D.h"
#include "player/NavMeshAgent2D.h"
#include "player/SubAnimation.h"
#include "player/Player.h"
#include "player/input/LocalPlayer.h"
#include "ui/events/EventSystem.h"
#include "world/Monster.h"

namespace kv {
namespace {

using engine::Vector2;

// How near a click must come to a collider to hit it.
constexpr float kClickRadius = 0.05f;
// A drop is asked for from this close (the collider distance); the walk to one stops short of it.
constexpr float kPickupReach = 1.0f;
// Shorter than the reach, so that a walk that gets there ends close enough to ask for the drop.
constexpr float kPickupStop = 0.5f;

bool IsFreeState(const std::string& state) {
  return state == "IDLE" || state == "MOVING" || state == "MOVING_AND_CASTING";
}

}  // namespace

// The skill is read only after EventSkillRequest holds, so the order of the tests matters.
bool Player::CastingWithCastBar() const {
  return state() == "CASTING" && EventSkillRequest() && skills[currentSkill].showCastBar();
}

// Equipment is switched only when the state changes to or from DEAD, not each frame. Input is
// handled for the local player alone, and the UpdateClient_ hooks run last.
void Player::UpdateClient() {
  if (!ClientOnly<&Player::UpdateClient>(world())) return;
  // An empty cache counts as a change, so the equipment of a player first seen dead is hidden as
  // well.
  if (!stateCache || *stateCache != state()) {
    // A body lying dead shows no equipment.
    const bool dead = state() == "DEAD";
    if (dead || (stateCache && *stateCache == "DEAD"))
      for (const EquipmentInfo& slot : equipmentInfo)
        if (SubAnimation* layer = slot.location.get()) layer->sceneObject().SetActive(!dead);
    stateCache = state();
  }
  if (isLocalPlayer()) UpdateLocalInput();
  Utils::InvokeMany<"UpdateClient_">(this);
}

// The state decides what input may do. Free states, and a cast without a cast bar, allow
// everything; a cast with a bar, or a stun, allows choosing targets but holds the body in place;
// trading, crafting and death take no input.
void Player::UpdateLocalInput() {
  const engine::Input& input = world().input();
  const std::string& now = state();
  const bool castBar = CastingWithCastBar();
  if (IsFreeState(now) || (now == "CASTING" && !castBar)) {
    SelectionHandling();
    WASDHandling();
    TargetNearest();
    SkillbarHotkeys();
    if (input.GetKeyDown(cancelActionKey)) {
      if (NavMeshAgent2D* walker = agent.get()) walker->ResetPath();
      cmdCancelAction.Send(*this);
      targetItem = nullptr;
    }
    PickUpOnArrival();
    ApproachForSkill();
  } else if (now == "CASTING" || now == "STUNNED") {
    SelectionHandling();
    // Steering during a cast with a bar is only noted as a pending velocity, which
    // OnSkillCastFinished applies.
    if (now == "CASTING") WASDHandling();
    TargetNearest();
    // Comes after the handlers, so that a walk begun by a click in this same step is stopped
    // again.
    Extensions::ResetMovement(agent.get());
    if (input.GetKeyDown(cancelActionKey)) cmdCancelAction.Send(*this);
  } else if (now != "TRADING" && now != "CRAFTING" && now != "DEAD") {
    // Once per state: a state the client does not know would flood the log each frame.
    if (unknownStatesLogged_.insert(now).second) engine::Log::Error("invalid state:{}", now);
  }
}

// Completes a walk begun by WalkToPickUp. If the walk ended out of reach, the drop stays
// remembered and nothing is asked.
void Player::PickUpOnArrival() {
  ItemDrop* drop = targetItem.get();
  if (!drop || !EventMoveEnd()) return;
  const std::optional<float> reach = drop->ReachFrom(*this);
  if (!reach || *reach > kPickupReach) return;
  // Asked once: the server takes it or refuses, and a refusal is not retried each frame.
  targetItem = nullptr;
  SetTargetItem(drop);
}

// Completes what TryUseSkill began when the target was too far. The wish is dropped when the
// target is gone or cannot be attacked, or when the index no longer fits the skill list.
void Player::ApproachForSkill() {
  if (useSkillWhenCloser == -1) return;
  Entity* current = target();
  if (!current || !CanAttack(current) || !EventSkillRequestFor(useSkillWhenCloser)) {
    useSkillWhenCloser = -1;
    return;
  }
  // With a cast range of 5 and a ratio of 0.8, for instance, the skill is used from 4 units on.
  // TryUseSkill stops its walk by the same product.
  const float range = skills[useSkillWhenCloser].castRange() * attackToMoveRangeRatio;
  const engine::Collider2D* own = collider.get();
  const engine::Collider2D* other = current->collider.get();
  if (!own || !other || !agent) return;
  if (Utils::ClosestDistance(*own, *other) <= range) {
    cmdUseSkill.Send(*this, useSkillWhenCloser, lookDirection);
    useSkillWhenCloser = -1;
    return;
  }
  const engine::Vector3 at = transform().position();
  // Worked out anew on each call, so a target that moves away is followed.
  const engine::Vector3 goal = other->bounds().ClosestPoint(at);
  WalkTo({goal.x, goal.y}, range);
}

// A bounds check only: -1 and an empty skill list both give false.
bool Player::EventSkillRequestFor(int skillIndex) const {
  return skillIndex >= 0 && skillIndex < static_cast<int>(skills.size());
}

void Player::SelectionHandling() {
  const engine::Input& input = world().input();
  const bool touched = input.touchCount() == 1 && input.GetTouch(0).phase == engine::TouchPhase::Began;
  // A press is a mouse click or the first moment of a single touch. Two or more fingers, or a
  // cursor over the interface, select nothing.
  if (!(input.GetMouseButtonDown(0) || touched) || input.touchCount() >= 2 || Utils::IsCursorOverUserInterface())
    return;
  // A new click also gives up the skill that was waiting to come into range.
  useSkillWhenCloser = -1;
  const engine::Vector3 screen = touched ? engine::Vector3{input.GetTouch(0).position.x, input.GetTouch(0).position.y, 0}
                                         : input.mousePosition();
  if (const auto point = LocalPlayer::ScreenToPlane(cam.get(), screen)) ClickAt(*point);
}

void Player::ClickAt(Vector2 point) {
  // A new click is a new wish: an item asked for before is forgotten.
  targetItem = nullptr;
  // A click on another living thing targets it (another player is inspected as
  // well); on a drop walks there to pick it up; anywhere else on the ground walks there.
  for (engine::Collider2D* hit : engine::Physics2D::OverlapCircleAll(point, kClickRadius)) {
    if (auto* drop = hit->GetComponentInParent<ItemDrop>()) {
      WalkToPickUp(*drop);
      return;
    }
    Entity* entity = hit->GetComponentInParent<Entity>();
    // With click-through on, a click on one's own body looks on to what else lies there; with it
    // off, such a click ends at the return below, without a walk.
    if (!entity || (entity == this && localPlayerClickThrough)) continue;
    if (auto* other = dynamic_cast<Player*>(entity); other && other != this) world().Get<LocalPlayer>().Inspect(*other);
    // A dead creature is not targeted, yet the click still ends with it and starts no walk.
    if (entity != this && entity->health() > 0) {
      SetIndicatorViaParent(entity->transform());
      cmdSetTarget.Send(*this, &entity->netIdentity());
    }
    return;
  }
  SetIndicatorViaPosition(point);
  WalkTo(point, 0);
}

// Sets the stopping distance with each destination, so that the one from an earlier walk does not
// carry over.
void Player::WalkTo(Vector2 point, float stoppingDistance) {
  if (NavMeshAgent2D* walker = agent.get()) {
    walker->stoppingDistance(stoppingDistance);
    walker->destination(point);
  }
}

// Within reach the drop is asked for at once. Otherwise it is kept in targetItem, from which
// PickUpOnArrival takes it when the walk ends.
void Player::WalkToPickUp(ItemDrop& drop) {
  if (const std::optional<float> reach = drop.ReachFrom(*this); reach && *reach <= kPickupReach) {
    SetTargetItem(&drop);
    return;
  }
  const engine::Vector3 at = drop.transform().position();
  targetItem = &drop;
  WalkTo({at.x, at.y}, kPickupStop);
}

void Player::WASDHandling() {
  if (!ClientOnly<&Player::WASDHandling>(world())) return;
  if (const auto* events = world().Find<ui::EventSystem>(); events && events->IsTextInputFocused()) return;
  const engine::Input& input = world().input();
  Vector2 direction{input.GetAxis("Horizontal"), input.GetAxis("Vertical")};
  const Vector2 joystick = world().Get<LocalPlayer>().joystick;
  // A joystick in use replaces the axes; the two are not added.
  if (joystick != Vector2::zero()) direction = joystick;
  if (direction == Vector2::zero()) return;
  // Two keys at once give (1, 1), about 1.41 long, which is cut to length 1. Shorter vectors stay
  // as they are, so a stick pushed halfway walks at half speed.
  if (direction.magnitude() > 1) direction = direction.normalized();
  // A marker on the ground loses its meaning once the player steers by hand; one attached to a
  // target stays.
  ClearIndicatorIfNoParent();
  NavMeshAgent2D* walker = agent.get();
  Extensions::ResetMovement(walker);
  const Vector2 velocity = direction * speed();
  if (CastingWithCastBar()) {
    pendingVelocity = {velocity.x, velocity.y, 0};
    pendingVelocityValid = true;
  } else if (walker) {
    walker->velocity(velocity);
  }
  // Steering by hand gives up the walk towards a skill's target.
  useSkillWhenCloser = -1;
}

// Compares straight-line distances, not the length of a walkable path. Monsters without health are
// passed over, and if none is left the present target and marker stay.
void Player::TargetNearest() {
  if (!world().input().GetKeyDown(targetNearestKey)) return;
  const engine::Vector3 at = transform().position();
  const Vector2 from{at.x, at.y};
  Monster* nearest = nullptr;
  float best = 0;
  for (engine::SceneObject* object : world().FindObjectsWithTag("Monster")) {
    auto* monster = object->GetComponent<Monster>();
    if (!monster || monster->health() <= 0) continue;
    const engine::Vector3 p = object->transform().position();
    const float distance = Vector2::Distance(from, {p.x, p.y});
    // Equal distances keep the scene's order.
    if (!nearest || distance < best) {
      nearest = monster;
      best = distance;
    }
  }
  if (!nearest) return;
  SetIndicatorViaParent(nearest->transform());
  cmdSetTarget.Send(*this, &nearest->netIdentity());
}

void Player::SkillbarHotkeys() {
  // While a text field has the focus, the number keys belong to the text and must not use skills.
  if (const auto* events = world().Find<ui::EventSystem>(); events && events->IsTextInputFocused()) return;
  const engine::Input& input = world().input();
  for (const SkillbarEntry& slot : skillbar) {
    if (slot.reference.empty() || !input.GetKeyDown(slot.hotKey)) continue;
    // A name that is not among the skills gives -1 and is passed over.
    const int index = GetSkillIndexByName(slot.reference);
    if (index != -1) TryUseSkill(index);
  }
}

// Has three outcomes for a usable skill: it is sent at once, kept in pendingSkill during a cast,
// or kept in useSkillWhenCloser while the player walks into range. `ignoreState` lets
// OnSkillCastFinished start the next skill even if the state still says CASTING.
void Player::TryUseSkill(int skillIndex, bool ignoreState) {
  if (!ClientOnly<&Player::TryUseSkill>(world())) return;
  if (!ignoreState && (state() == "CASTING" || state() == "MOVING_AND_CASTING")) {
    // Only one skill can wait: a later request replaces the earlier one.
    pendingSkill = skillIndex;
    return;
  }
  // Also before the skill list has arrived: an index from a key or a slot is checked here.
  if (!EventSkillRequestFor(skillIndex)) {
    engine::Log::Warning("{}: no skill {} of {} to use", name(), skillIndex, skills.size());
    return;
  }
  const Skill skill = skills[skillIndex];
  // Checked before the distance, so that no walk starts for a skill these checks refuse.
  if (!CastCheckSelf(skill, true) || !CastCheckTarget(skill)) return;
  Vector2 destination;
  if (CastCheckDistance(skill, destination)) {
    cmdUseSkill.Send(*this, skillIndex, lookDirection);
    if (!skill.animName().empty())
      if (engine::Animator* body = animator.get()) body->SetBool(skill.animName(), true);
    skill.data().OnCastStarted(*this);
    return;
  }
  WalkTo(destination, skill.castRange() * attackToMoveRangeRatio);
  // ApproachForSkill reads this index and sends the command once the target is near enough.
  useSkillWhenCloser = skillIndex;
}

// Carries out at most one waiting wish, in this order: a destination, a velocity, a skill, then
// skill 0 if the finished skill asks for a follow-up. Without an agent the first two are passed
// over.
void Player::OnSkillCastFinished(const Skill& skill) {
  if (!ClientOnly<&Player::OnSkillCastFinished>(world())) return;
  NavMeshAgent2D* walker = agent.get();
  if (pendingDestinationValid && walker) {
    walker->stoppingDistance(0);
    walker->destination(pendingDestination);
  } else if (pendingVelocityValid && walker) {
    walker->velocity({pendingVelocity.x, pendingVelocity.y});
  } else if (pendingSkill != -1) {
    TryUseSkill(pendingSkill, true);
  } else if (skill.followupDefaultAttack()) {
    TryUseSkill(0, true);
  }
  // All three are cleared whichever was used, so that a wish passed over now does not surface
  // after a later cast. Clearing pendingSkill last loses nothing, since TryUseSkill does not set
  // it when ignoreState is true.
  pendingDestinationValid = false;
  pendingSkill = -1;
  pendingVelocityValid = false;
}

}  // namespace kv
