/*
 * Turns feedback calls on a player into pop-ups, sounds, the day display and ambient light, and
 * offers helpers over the online players. The pop-up and light methods share the world's
 * ClientAmbience, which holds the windows and the last light level. The methods that take a world
 * send pop-ups to those online, count them or draw a level among them. A missing window, source or
 * clip drops its own effect and nothing else.
 */
#include <vector>

#include "engine/presentation/AudioSource.h"
#include "engine/presentation/RenderSettings.h"
#include "engine/runtime/Preferences.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "hud/UIDayState.h"
#include "hud/UIPopupTerritory.h"
#include "hud/UIRateApp.h"
#include "hud/UISoftPopup.h"
#include "player/OnlinePlayers.h"
#include "player/Player.h"
#include "player/feedback/ClientAmbience.h"

namespace kv {
namespace {

constexpr std::uint8_t kDarkLevel = 180;

// Scales bytes to the range 0 to 1 at full opacity: 255 becomes 1 and 51 becomes 0.2.
engine::Color PopupColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return {red / 255.0f, green / 255.0f, blue / 255.0f, 1};
}

void PlayOnce(engine::AudioSource* source, const engine::AudioClip* clip) {
  if (source && clip) source->PlayOneShot(*clip);
}

// One online player's level drawn uniformly among those that pass, -1 for none.
template <class Pass>
int RandomLevel(engine::World& world, Pass pass) {
  // Holds one entry per passing player, so a level shared by two players is twice as likely to be
  // drawn.
  std::vector<int> levels;
  for (const auto& [name, player] : world.Get<OnlinePlayers>().all())
    if (pass(*player)) levels.push_back(player->level.get());
  // Must come before the draw, which would have an empty range to pick from.
  if (levels.empty()) return -1;
  // The draw counts on Range leaving out its upper bound, which is one past the last index.
  return levels[static_cast<std::size_t>(world.random().Range(0, static_cast<int>(levels.size())))];
}

}  // namespace

void Player::ShowSoftPopup(std::uint8_t red, std::uint8_t green, std::uint8_t blue, const std::string& message) const {
  if (UISoftPopup* popup = world().Get<ClientAmbience>().uiSoftPopup.get()) popup->Show(message, PopupColor(red, green, blue));
}

void Player::ShowTerritoryPopup(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                const std::string& message) const {
  if (UIPopupTerritory* banner = world().Get<ClientAmbience>().uiPopupTerritory.get())
    banner->Show(message, PopupColor(red, green, blue));
}

void Player::TargetSoftPopup(std::uint8_t red, std::uint8_t green, std::uint8_t blue, const std::string& message) {
  ShowSoftPopup(red, green, blue, message);
}

void Player::TargetSoftPopupWithTrumpet(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                        const std::string& message) {
  ShowSoftPopup(red, green, blue, message);
  PlayOnce(audioSource.get(), trumpetSound);
}

void Player::TargetTerritoryPopup(std::uint8_t red, std::uint8_t green, std::uint8_t blue, const std::string& message) {
  ShowTerritoryPopup(red, green, blue, message);
}

void Player::TargetLootSound() { PlayOnce(audioSource.get(), lootSound); }

void Player::TargethohohoSound() { PlayOnce(audioSource.get(), hohochristmas); }

void Player::TargetCoinsSound() { PlayOnce(audioSource.get(), coinsSound); }

void Player::TargetSetNightMode(bool nightMode, double timeToNext, double timeLast) {
  world().Get<UIDayState>().SetDay(nightMode, timeToNext, timeLast);
}

// The first call sets the light object outright; later ones switch it only when the level crosses
// 180. Starting from 235, a level of 170 turns it on, a following 175 leaves it alone and a
// following 200 turns it off.
void Player::TargetSetAmbiantLight(std::uint8_t nb, bool first) {
  ClientAmbience& ambience = world().Get<ClientAmbience>();
  engine::SceneObject* light = LightPlayer.get();
  const std::uint8_t previous = ambience.lightAmbiant;
  // Staying at 180 changes nothing; coming up to it from below puts the light out.
  if (first) {
    if (light) light->SetActive(nb <= kDarkLevel);
  } else if (nb <= kDarkLevel && previous > kDarkLevel) {
    if (light) light->SetActive(true);
  } else if (nb >= kDarkLevel && previous < kDarkLevel) {
    if (light) light->SetActive(false);
  }
  // Stored after the comparisons, so that the next call finds this level as its previous one.
  ambience.lightAmbiant = nb;
  world().Get<engine::RenderSettings>().ambientLight = engine::Color::FromColor32({nb, nb, nb, 255});
}

void Player::TargetTriggerRatePopup() {
  ClientAmbience& ambience = world().Get<ClientAmbience>();
  if (ambience.hasRateApp) return;
  if (UIRateApp* rate = world().FindObjectOfType<UIRateApp>(true)) rate->Show();
  // Set for this run and stored for later ones, also when no rating window was found.
  ambience.hasRateApp = true;
  world().preferences().SetInt("HasAlreadyRateKvr", 1);
}

// The trumpet has a message of its own because the sound is played where the message arrives, from
// that player's audio source.
void Player::SendSoftPopupToEveryOne(engine::World& world, const std::string& message, bool withTrumpet) {
  for (const auto& [name, player] : world.Get<OnlinePlayers>().all()) {
    if (withTrumpet) targetSoftPopupWithTrumpet.Send(*player, 255, 255, 255, message);
    else targetSoftPopup.Send(*player, 255, 255, 255, message);
  }
}

// Strictly above: a player at exactly `level` is not counted.
int Player::NbPlayerMoreThanLevel(engine::World& world, int level) {
  int count = 0;
  for (const auto& [name, player] : world.Get<OnlinePlayers>().all())
    if (player->level.get() > level) ++count;
  return count;
}

int Player::RandomPlayerLevelInGame(engine::World& world) {
  return RandomLevel(world, [](const Player&) { return true; });
}

int Player::RandomPlayerLevelInVillage(engine::World& world) {
  // Passes over players outside the village and those whose m_AdminLevel is 2 or more; the result
  // is -1 if nobody is left.
  return RandomLevel(world, [](const Player& player) { return player.inVillage && player.m_AdminLevel < 2; });
}

}  // namespace kv
