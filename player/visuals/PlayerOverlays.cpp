/*
 * Keeps the texts, marks and colours over a player in line with its state. UpdateOverlays takes
 * the viewer's shared view of the frame, and OverlayInputsChanged ends the work there when none of
 * the tracked inputs has moved. Otherwise the name, its colour, the underlay and the guild line
 * are made again. Texts, object switches and materials are compared once more on their own, so a
 * rebuild writes just those that differ.
 */
#include <charconv>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>

#include "connection/NetworkManagerMMO.h"
#include "engine/presentation/SpriteRenderer.h"
#include "engine/presentation/TextLabel.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "events/CTFManager.h"
#include "events/FootballManager.h"
#include "net/NetworkIdentity.h"
#include "player/Player.h"
#include "player/visuals/OverlayViewer.h"

namespace kv {
namespace {

constexpr const char* kUnderlay = "_UnderlayColor";

void WriteIfChanged(engine::TextLabel& label, const std::string& text) {
  if (label.text != text) label.text = text;
}

void AppendNumber(std::string& text, std::int32_t number) {
  // The longest 32-bit number, -2147483648, takes 11 characters, so the conversion cannot run out
  // of room.
  char digits[12];
  const auto written = std::to_chars(std::begin(digits), std::end(digits), number);
  text.append(digits, written.ptr);
}

// Accepts null, so marks that were not set up need no check at the call.
void ShowIfChanged(engine::SceneObject* object, bool shown) {
  if (object && object->activeSelf() != shown) object->SetActive(shown);
}

// Team mates take the party colour while the viewer stands in the game's area.
std::optional<engine::Color> TeamColor(const Player& player, const Player& local, bool localInArea,
                                       const TeamGameManager* game, const Player& colours) {
  if (!localInArea || !game) return std::nullopt;
  // Being on another team still gives a colour, the default one, and not an empty result; the
  // caller then asks none of its later rules.
  return game->SameTeam(player.netId(), local.netId()) ? colours.nameOverlayPartyColor
                                                       : colours.nameOverlayDefaultColor;
}

}  // namespace

void Player::UpdateOverlays() {
  const OverlayViewer& viewer = world().Get<OverlayViewer>().ThisFrame();
  if (!viewer.active()) return;
  // A level-up at time 100 shows until the clock reaches 103. The end comes by time alone, without
  // a new state version, which is why the flag is one of the compared inputs.
  const bool levelUp = LastLevelUp + 3 > viewer.now();
  // Everything below depends on this gate: a value that moves neither the state version, the
  // epoch, the name nor the level-up flag is not redrawn until one of them moves.
  if (!OverlayInputsChanged(viewer.epoch(), levelUp)) return;
  Player* local = viewer.local();
  Entity::UpdateOverlays();
  if (levelUpOverlay) ShowIfChanged(&levelUpOverlay->sceneObject(), levelUp);
  ShowIfChanged(m_IsWritingIndicator.get(), m_IsWriting);
  ShowIfChanged(m_IsAFKIndicator.get(), m_IsAFK);

  // The texts are built in a kept buffer and written only when they differ.
  std::string& text = overlayText_;
  if (nameOverlay) {
    const engine::NullableString& title = currentTitle.get();
    text.clear();
    // Title "Hero", name "Ann" and level 12 make "Hero Ann Lv. 12"; from admin level 2 up the
    // level part is left out.
    if (title && !title->empty()) {
      text += *title;
      text += ' ';
    }
    text += name();
    if (m_AdminLevel <= 1) {
      text += " Lv. ";
      AppendNumber(text, level.get());
    }
    WriteIfChanged(*nameOverlay, text);
    // An active client may have no local player yet; the name then keeps the colour it has.
    if (local) UpdateNameColor(local);
    UpdateUnderlay();
  }
  if (m_AdminHide != adminHideCache) ApplyAdminHide();
  if (guildOverlay) {
    const Guild& joined = guild.get();
    text.clear();
    // Without a guild the buffer stays empty, which clears a guild line left from before.
    if (joined.HasName()) {
      text += guildOverlayPrefix;
      text += joined.name;
      text += guildOverlaySuffix;
    }
    WriteIfChanged(*guildOverlay, text);
  }
}

// Answers and records in one go: a second call with the same inputs returns false, so it must be
// asked once per rebuild.
bool Player::OverlayInputsChanged(std::uint64_t viewerEpoch, bool levelUp) {
  OverlayInputs& kept = overlayInputs_;
  if (kept.made && kept.version == stateVersion() && kept.levelUp == levelUp && kept.viewerEpoch == viewerEpoch &&
      kept.name == name())
    return false;
  kept.made = true;
  kept.version = stateVersion();
  kept.levelUp = levelUp;
  kept.viewerEpoch = viewerEpoch;
  kept.name = name();
  return true;
}

// The first rule that yields a colour wins: murderer, football team, CTF team, grade, guild,
// party, then the default. The player's own name skips the team and guild rules, which need two
// different players, but can still take the party colour.
void Player::UpdateNameColor(const Player* local) {
  const bool other = local != this;
  std::optional<engine::Color> color;
  if (IsMurderer()) color = nameOverlayMurdererColor;
  if (!color && other) color = TeamColor(*this, *local, local->inFootball, NetworkManagerMMO::footballManager.get(), *this);
  if (!color && other) color = TeamColor(*this, *local, local->inCTF, NetworkManagerMMO::ctfManager.get(), *this);
  if (!color && m_Grade != 0) color = nameOverlayGrade1;
  // Both sides must have a guild name, or two players without a guild would match on their empty
  // names.
  if (!color && other && guild.get().HasName() && local->guild.get().HasName() && guild.get().name == local->guild.get().name)
    color = nameOverlayGuild;
  if (!color && local->party.get().partyId > 0 && local->party.get().Contains(name())) color = nameOverlayPartyColor;
  nameOverlay->color = color.value_or(nameOverlayDefaultColor);
}

void Player::UpdateUnderlay() {
  // Materials are touched only on a change; with both turning on at once, peace's white wins.
  if (const bool pvp = IsPvpOn(); pvp != cachePvpOn) {
    cachePvpOn = pvp;
    nameOverlay->material.SetColor(kUnderlay, pvp ? engine::Color::red() : engine::Color::black());
  }
  if (const bool peace = IsPeaceDefense(); peace != cachePeaceOn) {
    cachePeaceOn = peace;
    nameOverlay->material.SetColor(kUnderlay, peace ? engine::Color::white() : engine::Color::black());
  }
}

// Hides or shows all sprites and labels under the player. Showing again sets alpha to 1, whatever
// it was before hiding.
void Player::ApplyAdminHide() {
  const bool hidden = m_AdminHide;
  for (engine::SpriteRenderer* sprite : sceneObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
    sprite->color.a = hidden ? 0.0f : 1.0f;
  for (engine::TextLabel* label : sceneObject().GetComponentsInChildren<engine::TextLabel>(true)) label->enabled(!hidden);
  // UpdateOverlays compares against this, so the sweep over the children runs once per change.
  adminHideCache = hidden;
}

}  // namespace kv
