#include "connection/GeneratedNetworkCode.h"

#include <string>
#include <tuple>
#include <vector>

#include "economy/ItemAuctionHouse.h"
#include "economy/ItemDelivery.h"
#include "economy/ShopAttribute.h"
#include "economy/ShopComponents.h"
#include "events/ItemSeasonSlot.h"
#include "events/Quest.h"
#include "net/NetworkCodec.h"
#include "social/Friend.h"
#include "social/Guild.h"
#include "social/GuildMember.h"
#include "social/Party.h"
#include "social/ScoreLeaderBoard.h"

namespace kv {

using engine::NetworkReader;
using engine::NetworkWriter;

void GeneratedNetworkCode::InitReadWriters() {
  using engine::NetworkCodecs;
  NetworkCodecs::Register<Item>(&WriteItem, &ReadItem);
  NetworkCodecs::Register<ItemSlot>(&WriteItemSlot, &ReadItemSlot);
  NetworkCodecs::Register<Skill>(&WriteSkill, &ReadSkill);
  NetworkCodecs::Register<Buff>(&WriteBuff, &ReadBuff);
  NetworkCodecs::Register<CharactersAvailableMsg::CharacterPreview>(&WriteCharacterPreview, &ReadCharacterPreview);
  NetworkCodecs::Register<ScoreLeaderBoard>(&WriteScoreLeaderBoard, &ReadScoreLeaderBoard);
  NetworkCodecs::Register<ShopAttribute>(&WriteShopAttribute, &ReadShopAttribute);
  NetworkCodecs::Register<ShopComponents>(&WriteShopComponents, &ReadShopComponents);
  NetworkCodecs::Register<ItemAuctionHouse>(&WriteItemAuctionHouse, &ReadItemAuctionHouse);
  NetworkCodecs::Register<Guild>(&WriteGuild, &ReadGuild);
  NetworkCodecs::Register<GuildMember>(&WriteGuildMember, &ReadGuildMember);
  NetworkCodecs::Register<Party>(&WriteParty, &ReadParty);
  NetworkCodecs::Register<ItemSeasonSlot>(&WriteItemSeasonSlot, &ReadItemSeasonSlot);
  NetworkCodecs::Register<Quest>(&WriteQuest, &ReadQuest);
  NetworkCodecs::Register<ItemDelivery>(&WriteItemDelivery, &ReadItemDelivery);
  NetworkCodecs::Register<Friend>(&WriteFriend, &ReadFriend);
}

void GeneratedNetworkCode::WriteItem(NetworkWriter& writer, const Item& value) {
  writer.WriteInt32(value.hash);
  writer.Write(value.summoned);
  if (value.summonedName.empty()) writer.WriteString(engine::NullableString());
  else writer.WriteString(std::string_view(value.summonedName));
  writer.WriteFloat(value.summonedCP);
  writer.WriteInt32(value.summonedHealth);
  writer.WriteInt32(value.summonedLevel);
  writer.WriteInt64(value.summonedExperience);
  writer.WriteBool(value.shiny);
  writer.WriteByte(value.rarety);
  writer.WriteByte(value.mode);
  writer.WriteByte(value.linked);
  writer.WriteInt32(value.dye);
  writer.WriteInt32(value.enchant);
}

Item GeneratedNetworkCode::ReadItem(NetworkReader& reader) {
  Item value;
  value.hash = reader.ReadInt32();
  value.summoned = reader.Read<engine::Ref<engine::SceneObject>>();
  value.summonedName = reader.ReadString().value_or(std::string());
  value.summonedCP = reader.ReadFloat();
  value.summonedHealth = reader.ReadInt32();
  value.summonedLevel = reader.ReadInt32();
  value.summonedExperience = reader.ReadInt64();
  value.shiny = reader.ReadBool();
  value.rarety = reader.ReadByte();
  value.mode = reader.ReadByte();
  value.linked = reader.ReadByte();
  value.dye = reader.ReadInt32();
  value.enchant = reader.ReadInt32();
  return value;
}

namespace {

// Every other record is its fields in declaration order: one list each serves the
// writer and the reader.
constexpr auto kItemSlotFields = [](auto& v) { return std::tie(v.item, v.amount); };
constexpr auto kSkillFields = [](auto& v) { return std::tie(v.hash, v.level, v.castTimeEnd, v.cooldownEnd); };
constexpr auto kBuffFields = [](auto& v) { return std::tie(v.hash, v.level, v.buffTimeEnd, v.giverEntity); };
constexpr auto kCharacterPreviewFields = [](auto& v) { return std::tie(v.name, v.level, v.className, v.equipment); };
constexpr auto kScoreLeaderBoardFields = [](auto& v) { return std::tie(v.score, v.name); };
constexpr auto kShopAttributeFields = [](auto& v) { return std::tie(v.name, v.amount); };
constexpr auto kShopComponentsFields = [](auto& v) {
  return std::tie(v.nameHashCode, v.price, v.promo, v.categorie, v.timerPromo);
};
constexpr auto kItemAuctionHouseFields = [](auto& v) {
  return std::tie(v.id, v.itemSlot, v.price, v.owner, v.secondEnd);
};
constexpr auto kGuildFields = [](auto& v) { return std::tie(v.name, v.notice, v.members, v._experience, v.level); };
constexpr auto kGuildMemberFields = [](auto& v) { return std::tie(v.name, v.level, v.online, v.lastSaveDiff, v.rank); };
constexpr auto kPartyFields = [](auto& v) { return std::tie(v.partyId, v.members, v.shareExperience, v.shareGold); };
constexpr auto kItemSeasonSlotFields = [](auto& v) { return std::tie(v.rank, v.prenium); };
constexpr auto kQuestFields = [](auto& v) { return std::tie(v.hash, v.progress, v.completed); };
constexpr auto kItemDeliveryFields = [](auto& v) { return std::tie(v.itemSlot, v.gold); };
constexpr auto kFriendFields = [](auto& v) { return std::tie(v.online, v.name, v.level, v.ignored); };

}  // namespace

#define KV_RECORD_CODEC(Type, Name, fieldList)                                                \
  void GeneratedNetworkCode::Write##Name(NetworkWriter& writer, const Type& value) {           \
    engine::WriteFieldList(writer, value, fieldList);                                          \
  }                                                                                            \
  Type GeneratedNetworkCode::Read##Name(NetworkReader& reader) {                               \
    return engine::ReadFieldList<Type>(reader, fieldList);                                     \
  }

KV_RECORD_CODEC(ItemSlot, ItemSlot, kItemSlotFields)
KV_RECORD_CODEC(Skill, Skill, kSkillFields)
KV_RECORD_CODEC(Buff, Buff, kBuffFields)
KV_RECORD_CODEC(CharactersAvailableMsg::CharacterPreview, CharacterPreview, kCharacterPreviewFields)
KV_RECORD_CODEC(ScoreLeaderBoard, ScoreLeaderBoard, kScoreLeaderBoardFields)
KV_RECORD_CODEC(ShopAttribute, ShopAttribute, kShopAttributeFields)
KV_RECORD_CODEC(ShopComponents, ShopComponents, kShopComponentsFields)
KV_RECORD_CODEC(ItemAuctionHouse, ItemAuctionHouse, kItemAuctionHouseFields)
KV_RECORD_CODEC(Guild, Guild, kGuildFields)
KV_RECORD_CODEC(GuildMember, GuildMember, kGuildMemberFields)
KV_RECORD_CODEC(Party, Party, kPartyFields)
KV_RECORD_CODEC(ItemSeasonSlot, ItemSeasonSlot, kItemSeasonSlotFields)
KV_RECORD_CODEC(Quest, Quest, kQuestFields)
KV_RECORD_CODEC(ItemDelivery, ItemDelivery, kItemDeliveryFields)
KV_RECORD_CODEC(Friend, Friend, kFriendFields)

#undef KV_RECORD_CODEC

}  // namespace kv
