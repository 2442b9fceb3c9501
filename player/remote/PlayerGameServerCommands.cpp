/*
 * Passes the player's commands on to the game server of the player's world. Each method asks for
 * that server, hands it the player as first argument and the parameters as they came, and ends
 * without reply or log when the lookup gives null.
 */
#include "player/GameServer.h"
#include "player/Player.h"

namespace kv {

// The commands whose effect the game server decides: nothing happens where none runs.

void Player::CmdUpgradeSkill(std::int32_t skillIndex) {
  // The lookup is made anew on every call and its result lives only inside the if, so no server
  // pointer is kept between commands.
  if (GameServer* server = GameServer::In(world())) server->CmdUpgradeSkill(*this, skillIndex);
}

void Player::CmdLearnSkill(std::int32_t skillIndex) {
  if (GameServer* server = GameServer::In(world())) server->CmdLearnSkill(*this, skillIndex);
}

void Player::CmdSwitchSkillTraining(std::int8_t indexSkill) {
  if (GameServer* server = GameServer::In(world())) server->CmdSwitchSkillTraining(*this, indexSkill);
}

void Player::CmdOpenPvp(bool isOn) {
  if (GameServer* server = GameServer::In(world())) server->CmdOpenPvp(*this, isOn);
}

void Player::CmdPlayerInit() {
  if (GameServer* server = GameServer::In(world())) server->CmdPlayerInit(*this);
}

void Player::CmdSkipTutorial() {
  if (GameServer* server = GameServer::In(world())) server->CmdSkipTutorial(*this);
}

void Player::CmdUpdateHairDress(std::int32_t bodyIndex, std::int32_t beardIndex, std::int32_t hairIndex) {
  if (GameServer* server = GameServer::In(world())) server->CmdUpdateHairDress(*this, bodyIndex, beardIndex, hairIndex);
}

}  // namespace kv
