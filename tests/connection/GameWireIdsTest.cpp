/*
 * Guards the numbers that identify remote calls and messages on the wire, so that renaming a
 * method or message cannot change them unnoticed. Known call hashes are fixed at compile time, the
 * calls declared by Entity are checked against the hash of their class and method names, and the
 * message ids of the network layer and the game are checked for clashes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string_view>

#include "connection/CharacterCreateFinishMsg.h"
#include "connection/CharacterCreateMsg.h"
#include "connection/CharacterDeleteMsg.h"
#include "connection/CharacterSelectMsg.h"
#include "connection/CharactersAvailableMsg.h"
#include "connection/ErrorMsg.h"
#include "connection/LoginMsg.h"
#include "connection/LoginSuccessMsg.h"
#include "core/entity/Entity.h"
#include "net/NetworkMessages.h"
#include "net/RemoteCall.h"

namespace kv {
namespace {

using engine::MessageId;
using engine::RemoteCallHash;

// These fail the build rather than the run, which requires RemoteCallHash to be usable in constant
// expressions. The hash is signed, as the last value shows.
TEST(GameWireIds, RemoteCallHashesOfTheGame) {
  static_assert(RemoteCallHash("Player", "CmdUseSkill") == 1692993333);
  static_assert(RemoteCallHash("Entity", "RpcOnDamageReceived") == 133937907);
  static_assert(RemoteCallHash("Player", "CmdPlayerInit") == -155972356);
}

// The wire id of a call follows its C++ name: a renamed body is a changed id.
TEST(GameWireIds, TheCallsOfEveryLivingThingAreDeclaredByEntity) {
  const struct {
    const engine::RemoteCall& call;
    std::string_view methodName;
  } cases[] = {
      {Entity::rpcForceWarp.call(), "RpcForceWarp"},
      {Entity::rpcOnDamageReceived.call(), "RpcOnDamageReceived"},
      {Entity::rpcSkillCastStarted.call(), "RpcSkillCastStarted"},
      {Entity::rpcSkillCastFinished.call(), "RpcSkillCastFinished"},
      {Entity::rpcLevelUp.call(), "RpcLevelUp"},
      {Entity::rpcLevelUpSkill.call(), "RpcLevelUpSkill"},
      {Entity::targetOnDamageReceived.call(), "TargetOnDamageReceived"},
  };
  // The expected hash is computed from the literal in the table, not from the call's own name, so
  // a name and hash that changed together would still fail.
  for (const auto& c : cases) {
    EXPECT_EQ(c.call.className, "Entity") << c.methodName;
    EXPECT_EQ(c.call.methodName, c.methodName);
    EXPECT_EQ(c.call.hash, RemoteCallHash("Entity", c.methodName)) << c.methodName;
  }
  // Ties the table to a fixed number, because a change in the hash function itself would alter
  // both sides of the loop's comparison.
  EXPECT_EQ(Entity::rpcOnDamageReceived.call().hash, 133937907);
}

TEST(GameWireIds, TheLayersMessagesHaveDistinctIdsApartFromTheGames) {
  using namespace engine;
  // Ids have only 16 bits, so two unrelated names can collide. A new message type is covered only
  // once it is added to this list.
  const std::uint16_t ids[] = {
      MessageId<ReadyMessage>,         MessageId<NotReadyMessage>,       MessageId<AddPlayerMessage>,
      MessageId<SceneMessage>,         MessageId<CommandMessage>,        MessageId<RpcMessage>,
      MessageId<SpawnMessage>,         MessageId<ObjectSpawnStartedMessage>, MessageId<ObjectSpawnFinishedMessage>,
      MessageId<ObjectDestroyMessage>, MessageId<ObjectHideMessage>,     MessageId<EntityStateMessage>,
      MessageId<NetworkPingMessage>,   MessageId<NetworkPongMessage>,
      // The game's own.
      MessageId<LoginMsg>,             MessageId<LoginSuccessMsg>,       MessageId<CharactersAvailableMsg>,
      MessageId<CharacterSelectMsg>,   MessageId<CharacterDeleteMsg>,    MessageId<CharacterCreateMsg>,
      MessageId<CharacterCreateFinishMsg>, MessageId<ErrorMsg>,
  };
  // A set drops duplicates, so with 22 ids a single clash leaves 21 and the sizes differ.
  EXPECT_EQ(std::set<std::uint16_t>(std::begin(ids), std::end(ids)).size(), std::size(ids));
}

}  // namespace
}  // namespace kv
