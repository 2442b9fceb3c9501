#pragma once

#include "connection/CharactersAvailableMsg.h"
#include "core/items/Item.h"
#include "core/items/ItemSlot.h"
#include "core/skills/Buff.h"
#include "core/skills/Skill.h"
#include "net/NetworkReader.h"
#include "net/NetworkWriter.h"

namespace kv {

struct Friend;
struct Guild;
struct GuildMember;
struct ItemAuctionHouse;
struct ItemDelivery;
struct ItemSeasonSlot;
struct Party;
struct Quest;
struct ScoreLeaderBoard;
struct ShopAttribute;
struct ShopComponents;

// The wire encodings of the game's value records: for each, a writer that appends
// its fields in declaration order and the reader that reads them back, nothing
// more (no version, no padding, no tags). Byte-based enums (DamageType,
// TradeStatus, GuildRank) and arrays of any of these travel through the layer's
// own encodings. Raises what the writer and the reader raise (NetworkWriteError,
// EndOfDataError).
class GeneratedNetworkCode {
 public:
  // Registers every writer and reader with engine::NetworkCodecs, so that
  // messages, remote calls, synchronised variables and lists use them. Call at
  // start-up, before any message is read or written; calling again changes nothing.
  static void InitReadWriters();

  // An item without a companion name writes its name as the null string, so that
  // such an item is 42 bytes; both the null and the empty string read as no name.
  // The companion is a network id: one not spawned on the reading side reads as
  // none, while the other companion fields keep their data.
  static void WriteItem(engine::NetworkWriter& writer, const Item& value);
  static Item ReadItem(engine::NetworkReader& reader);
  static void WriteItemSlot(engine::NetworkWriter& writer, const ItemSlot& value);
  static ItemSlot ReadItemSlot(engine::NetworkReader& reader);
  static void WriteSkill(engine::NetworkWriter& writer, const Skill& value);
  static Skill ReadSkill(engine::NetworkReader& reader);
  static void WriteBuff(engine::NetworkWriter& writer, const Buff& value);
  static Buff ReadBuff(engine::NetworkReader& reader);
  static void WriteCharacterPreview(engine::NetworkWriter& writer,
                                    const CharactersAvailableMsg::CharacterPreview& value);
  static CharactersAvailableMsg::CharacterPreview ReadCharacterPreview(engine::NetworkReader& reader);
  static void WriteScoreLeaderBoard(engine::NetworkWriter& writer, const ScoreLeaderBoard& value);
  static ScoreLeaderBoard ReadScoreLeaderBoard(engine::NetworkReader& reader);
  static void WriteShopAttribute(engine::NetworkWriter& writer, const ShopAttribute& value);
  static ShopAttribute ReadShopAttribute(engine::NetworkReader& reader);
  static void WriteShopComponents(engine::NetworkWriter& writer, const ShopComponents& value);
  static ShopComponents ReadShopComponents(engine::NetworkReader& reader);
  static void WriteItemAuctionHouse(engine::NetworkWriter& writer, const ItemAuctionHouse& value);
  static ItemAuctionHouse ReadItemAuctionHouse(engine::NetworkReader& reader);
  static void WriteGuild(engine::NetworkWriter& writer, const Guild& value);
  static Guild ReadGuild(engine::NetworkReader& reader);
  static void WriteGuildMember(engine::NetworkWriter& writer, const GuildMember& value);
  static GuildMember ReadGuildMember(engine::NetworkReader& reader);
  static void WriteParty(engine::NetworkWriter& writer, const Party& value);
  static Party ReadParty(engine::NetworkReader& reader);
  static void WriteItemSeasonSlot(engine::NetworkWriter& writer, const ItemSeasonSlot& value);
  static ItemSeasonSlot ReadItemSeasonSlot(engine::NetworkReader& reader);
  static void WriteQuest(engine::NetworkWriter& writer, const Quest& value);
  static Quest ReadQuest(engine::NetworkReader& reader);
  static void WriteItemDelivery(engine::NetworkWriter& writer, const ItemDelivery& value);
  static ItemDelivery ReadItemDelivery(engine::NetworkReader& reader);
  static void WriteFriend(engine::NetworkWriter& writer, const Friend& value);
  static Friend ReadFriend(engine::NetworkReader& reader);
};

}  // namespace kv
