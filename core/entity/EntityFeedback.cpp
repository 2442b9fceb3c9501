/*
 * Plays the visible and audible side of what happens to an entity: damage numbers, flashes, a tilt
 * of the sprite, level-up effects and warps. Both damage calls end in OnDamageReceived, which
 * shows the number, starts the timed tilt and then runs the add-on hooks. ShowDamagePopup builds
 * the number from the damage kind and starts the flash and the camera shake itself. The timed
 * effects are routines that wait and then put rotation, mask amount or colour to fixed resting
 * values.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "core/entity/Entity.h"
#include "core/support/SideCheck.h"
#include "core/support/Utils.h"
#include "engine/presentation/AudioSource.h"
#include "engine/math/Bounds.h"
#include "engine/presentation/SpriteRenderer.h"
#include "engine/presentation/TextLabel.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "physics/Collider2D.h"
#include "player/CameraMMO2D.h"
#include "player/CurveVelocity.h"
#include "player/NavMeshAgent2D.h"
#include "player/Player.h"

namespace kv {
namespace {

constexpr engine::Color kWhite = engine::Color::white();
constexpr engine::Color32 kGreen{58, 241, 75, 255};
constexpr engine::Color32 kOrange{210, 90, 0, 255};
constexpr engine::Color32 kGold{217, 214, 26, 255};

// BlinkSprite writes both properties, so Flashes asks for both before a renderer is taken.
constexpr const char* kMaskColor = "_MaskColor";
constexpr const char* kMaskAmount = "_MaskAmount";

// The sprite shader honours the flash.
bool Flashes(const engine::SpriteRenderer& renderer) {
  return renderer.material.HasProperty(kMaskColor) && renderer.material.HasProperty(kMaskAmount);
}

// A missing source or clip means silence, so callers pass optional sounds unchecked.
void Play(engine::AudioSource* source, const engine::AudioClip* clip) {
  if (source && clip) source->PlayOneShot(*clip);
}

}  // namespace

// --- The damage calls' body ---

void Entity::RpcOnDamageReceived(std::int32_t amount, DamageType damageType) { OnDamageReceived(amount, damageType); }

void Entity::TargetOnDamageReceived(std::int32_t amount, DamageType damageType) { OnDamageReceived(amount, damageType); }

void Entity::OnDamageReceived(std::int32_t amount, DamageType damageType) {
  // An administrator hidden on purpose shows nothing.
  if (m_AdminHide) return;
  ShowDamagePopup(amount, damageType);
  // The routine waits before it touches the rotation, so the tilt set on the next line holds until
  // the reset 0.1 s later.
  StartRoutine(moveSpriteDamage());
  transform().rotation(quaterionDamage);
  // The hooks run even when ShowDamagePopup returned early, for instance for want of a prefab.
  Utils::InvokeMany<"OnDamageReceived_">(this, amount, damageType);
}

void Entity::ShowDamagePopup(std::int32_t amount, DamageType damageType) {
  if (!ClientOnly<&Entity::ShowDamagePopup>(world())) return;
  if (!damagePopupPrefab) return;

  engine::Vector2 start;
  // A collider out of the physics world has no bounds of its own (they read as
  // the origin): the number then starts over the entity's position.
  if (collider && collider->isActiveAndEnabled()) {
    // The number starts half a unit above the collider's top: a top at y = 2 gives 2.5.
    const engine::Bounds bounds = collider->bounds();
    start = {bounds.center.x, bounds.max().y + 0.5f};
  } else {
    const engine::Vector3 position = transform().position();
    start = {position.x, position.y + 0.5f};
  }
  engine::SceneObject& number = world().Instantiate(*damagePopupPrefab, {start.x, start.y, 0});
  engine::TextLabel* label = number.GetComponentInChildren<engine::TextLabel>();
  const bool local = isLocalPlayer();
  const std::string digits = std::to_string(amount);
  // Without a colour the label keeps the one of the prefab. A prefab without a label still floats
  // and flashes, only without text.
  auto show = [label](const std::string& text, std::optional<engine::Color> color = std::nullopt) {
    if (!label) return;
    label->text = text;
    if (color) label->color = *color;
  };
  const auto colour = [](engine::Color32 c) { return std::optional(engine::Color::FromColor32(c)); };

  switch (damageType) {
    case DamageType::Normal:
      if (local) Play(audioSource.get(), hitSound);
      // Only the local player's own hits are forced to white; on other entities the prefab's
      // colour stays.
      show(digits, local ? std::optional(kWhite) : std::nullopt);
      break;
    case DamageType::Block: show("<i>Block</i>"); break;
    case DamageType::Crit:
      number.transform().localScale({3, 3, 1});
      if (local) Play(audioSource.get(), hitSound);
      show(digits + " Crit");
      break;
    case DamageType::Miss: show("<i>Miss</i>"); break;
    case DamageType::Heal: show(digits, colour(kGreen)); break;
    case DamageType::Experience: show(digits + "xp", colour(kGold)); break;
    case DamageType::Pet: show(digits, colour(kOrange)); break;
    case DamageType::Honor: show(digits + " honor", colour(kGold)); break;
    case DamageType::Gold:
      show(digits + "gold", colour(kGold));
      if (local) Play(audioSource.get(), coinsSound);
      break;
    case DamageType::Guild: show(digits + "xp(guild)", colour(kGold)); break;
    case DamageType::GuildLevelUp: show("Guild lvl UP!", colour(kGold)); break;
    default: break;  // a kind from a newer server keeps the template's text
  }

  // Numbers always float upwards.
  engine::Vector2 drift = world().random().insideUnitCircle().normalized();
  // Mirrors a downward direction instead of drawing again. From a start of (2, 3), a drift of
  // (0.6, -0.8) becomes (0.6, 0.8) and the arc ends at (2.6, 4.05).
  if (drift.y < 0) drift.y = -drift.y;
  if (CurveVelocity* arc = number.GetComponentInChildren<CurveVelocity>())
    arc->endingPoint = engine::Vector2{start.x, start.y + 0.25f} + drift;

  // Block and Miss neither flash nor shake. A heal flashes but leaves the camera still. The three
  // flashes fade from 0.7 to 0.3, and for an entity that is no player the cast gives null, which
  // selects the single sprite in BlinkSprite. A HealthPercent() of 0.25 starts the shake with
  // 0.75.
  const bool hurt = damageType == DamageType::Normal || damageType == DamageType::Crit;
  if (hurt || damageType == DamageType::Heal)
    StartRoutine(BlinkSprite(3, kWhite, {0.7f, 0.5f, 0.3f}, dynamic_cast<Player*>(this), 0.05f));
  // The lower the health, the stronger the shake.
  if (hurt && local)
    if (CameraMMO2D* camera = world().FindObjectOfType<CameraMMO2D>()) camera->StartCheck(1 - HealthPercent());
}

engine::Routine Entity::BlinkSprite(int countBlink, engine::Color blinkColor, std::vector<float> flashAmount,
                                    Player* player, float delayBetweenFlash) {
  // A longer list is accepted and its tail ignored; a shorter one would be read past its end
  // below.
  if (static_cast<int>(flashAmount.size()) < countBlink)
    throw std::invalid_argument("You must set Flash amount list at the same size of blink count : " +
                                std::to_string(countBlink) + " / " + std::to_string(flashAmount.size()));
  for (int i = 0; i < countBlink; ++i) {
    // Collected anew for every blink, so equipment changed between two blinks flashes with the
    // next one.
    std::vector<engine::Ref<engine::SpriteRenderer>> layers;
    if (!player) {
      engine::SpriteRenderer* sprite = spritEntityRO();
      // Without the shader's properties there is no flash, and no wait.
      if (!sprite || !Flashes(*sprite)) continue;
      layers.emplace_back(sprite);
    } else {
      for (const EquipmentInfo& info : player->equipmentInfo)
        if (const SubAnimation* layer = info.location.get(); layer && layer->renderer && Flashes(*layer->renderer))
          layers.emplace_back(layer->renderer.get());
    }
    for (const auto& layer : layers) {
      layer->material.SetColor(kMaskColor, blinkColor);
      layer->material.SetFloat(kMaskAmount, flashAmount[static_cast<std::size_t>(i)]);
    }
    co_await engine::WaitForSeconds{delayBetweenFlash};
    // Resets the same layers that were raised, even if the equipment changed during the wait. A
    // renderer may be gone by now, hence the test of each reference.
    for (const auto& layer : layers)
      if (layer) layer->material.SetFloat(kMaskAmount, 0);
    co_await engine::WaitForSeconds{delayBetweenFlash};
  }
}

engine::Routine Entity::moveSpriteDamage() {
  co_await engine::WaitForSeconds{0.1};
  transform().rotation(quaterionVirgin);
}

void Entity::SetSpriteColor(engine::Color32 color) {
  for (engine::SpriteRenderer* renderer : sceneObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
    renderer->color = engine::Color::FromColor32(color);
}

// Goes to plain white, not to the colour the sprites had before a tint.
engine::Routine Entity::ResetSpriteColor() {
  co_await engine::WaitForSeconds{0.1};
  SetSpriteColor({255, 255, 255, 255});
}

// A quadratic Bezier curve by repeated interpolation: t = 0 gives point0, t = 1 gives point2, and
// point1 only bends the path. With (0, 0), (1, 2), (2, 0) and t = 0.5 the inner steps give (0.5,
// 1) and (1.5, 1), the result (1, 1).
engine::Vector3 Entity::GetPointDamagePopup(engine::Vector3 point0, engine::Vector3 point1, engine::Vector3 point2,
                                            float t) {
  return engine::Vector3::Lerp(engine::Vector3::Lerp(point0, point1, t), engine::Vector3::Lerp(point1, point2, t), t);
}

// --- Level-up and warp calls ---

void Entity::RpcLevelUp() { OnLevelUpShown(); }

void Entity::RpcLevelUpSkill() { OnLevelUpShown(); }

// A player gets animation and sound and returns before the overlay time is touched; other entities
// only note the time, and only if they have an overlay.
void Entity::OnLevelUpShown() {
  if (Player* player = dynamic_cast<Player*>(this)) {
    if (player->levelUpAnim) player->levelUpAnim->AnimationStart();
    Play(audioSource.get(), player->levelUpSound);
    return;
  }
  // The kind's overlay step shows the label for 3 s from then.
  if (levelUpOverlay) LastLevelUp = Now();
}

void Entity::RpcForceWarp(engine::Vector2 position) {
  // An entity without an agent ignores the warp.
  if (NavMeshAgent2D* walker = agent.get()) walker->Warp(position);
}

}  // namespace kv
