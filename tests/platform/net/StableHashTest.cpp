/*
 * Pins the hash behind remote calls and message ids to fixed values, so that a change to it shows
 * at once. Remote call hashes are checked while compiling, message ids at run time from a table of
 * names. A further test spells out the arithmetic on UTF-16 units, and the last one puts the
 * layer's ids and the game's together to show that no two are equal.
 */
#include "net/StableHash.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "net/NetworkMessages.h"

namespace engine {
namespace {

TEST(StableHash, GivesTheRemoteCallHashesOfTheGame) {
  // A static_assert needs the hash to be computable at compile time, so a wrong value stops the
  // build.
  static_assert(RemoteCallHash("Player", "CmdUseSkill") == 1692993333);
  static_assert(RemoteCallHash("Entity", "RpcOnDamageReceived") == 133937907);
  static_assert(RemoteCallHash("Player", "CmdPlayerInit") == -155972356);
}

TEST(StableHash, GivesTheMessageIdsOfTheGame) {
  const struct {
    std::string_view name;
    std::uint16_t id;
  } cases[] = {
      {"LoginMsg", 0xF88F},           {"LoginSuccessMsg", 0x4FB0},     {"CharactersAvailableMsg", 0xE479},
      {"CharacterSelectMsg", 0x7033}, {"CharacterDeleteMsg", 0xAD24},  {"CharacterCreateMsg", 0x8433},
      {"CharacterCreateFinishMsg", 0x0520}, {"ErrorMsg", 0x1D90},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageIdOf(c.name), c.id) << c.name;
}

TEST(StableHash, HashesUtf16CodeUnits) {
  // The hash starts at 23, and each unit multiplies it by 31 and adds itself: "A" gives 713 + 65 =
  // 778.
  EXPECT_EQ(StableHash(""), 23);
  EXPECT_EQ(StableHash("A"), 23 * 31 + 'A');
  EXPECT_EQ(StableHash("\xC3\xA9"), 23 * 31 + 0xE9);                          // one unit
  EXPECT_EQ(StableHash("\xF0\x9F\x98\x80"), (23 * 31 + 0xD83D) * 31 + 0xDE00);  // a surrogate pair
  EXPECT_EQ(StableHash("\xFF"), 23 * 31 + 0xFFFD);                            // broken: U+FFFD
}

TEST(StableHash, TheLayersMessagesHaveDistinctIdsApartFromTheGames) {
  const std::uint16_t ids[] = {
      MessageId<ReadyMessage>,         MessageId<NotReadyMessage>,       MessageId<AddPlayerMessage>,
      MessageId<SceneMessage>,         MessageId<CommandMessage>,        MessageId<RpcMessage>,
      MessageId<SpawnMessage>,         MessageId<ObjectSpawnStartedMessage>, MessageId<ObjectSpawnFinishedMessage>,
      MessageId<ObjectDestroyMessage>, MessageId<ObjectHideMessage>,     MessageId<EntityStateMessage>,
      MessageId<NetworkPingMessage>,   MessageId<NetworkPongMessage>,
      // The game's own.
      0xF88F, 0x4FB0, 0xE479, 0x7033, 0xAD24, 0x8433, 0x0520, 0x1D90,
  };
  // A set drops duplicates, so two equal ids would leave it smaller than the array.
  EXPECT_EQ(std::set<std::uint16_t>(std::begin(ids), std::end(ids)).size(), std::size(ids));
}

}  // namespace
}  // namespace engine
