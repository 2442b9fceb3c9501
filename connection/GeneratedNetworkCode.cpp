#include "connection/GeneratedNetworkCode.h"

#include <string>
#include <vector>

#include "platform/net/NetworkCodec.h"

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

void GeneratedNetworkCode::WriteItemSlot(NetworkWriter& writer, const ItemSlot& value) {
  WriteItem(writer, value.item);
  writer.WriteInt32(value.amount);
}

ItemSlot GeneratedNetworkCode::ReadItemSlot(NetworkReader& reader) {
  ItemSlot value;
  value.item = ReadItem(reader);
  value.amount = reader.ReadInt32();
  return value;
}

void GeneratedNetworkCode::WriteSkill(NetworkWriter& writer, const Skill& value) {
  writer.WriteInt32(value.hash);
  writer.WriteInt32(value.level);
  writer.WriteDouble(value.castTimeEnd);
  writer.WriteDouble(value.cooldownEnd);
}

Skill GeneratedNetworkCode::ReadSkill(NetworkReader& reader) {
  Skill value;
  value.hash = reader.ReadInt32();
  value.level = reader.ReadInt32();
  value.castTimeEnd = reader.ReadDouble();
  value.cooldownEnd = reader.ReadDouble();
  return value;
}

void GeneratedNetworkCode::WriteBuff(NetworkWriter& writer, const Buff& value) {
  writer.WriteInt32(value.hash);
  writer.WriteInt32(value.level);
  writer.WriteDouble(value.buffTimeEnd);
  writer.WriteUInt32(value.giverEntity);
}

Buff GeneratedNetworkCode::ReadBuff(NetworkReader& reader) {
  Buff value;
  value.hash = reader.ReadInt32();
  value.level = reader.ReadInt32();
  value.buffTimeEnd = reader.ReadDouble();
  value.giverEntity = reader.ReadUInt32();
  return value;
}

void GeneratedNetworkCode::WriteCharacterPreview(NetworkWriter& writer,
                                                 const CharactersAvailableMsg::CharacterPreview& value) {
  writer.Write(value.name);
  writer.WriteInt32(value.level);
  writer.Write(value.className);
  writer.Write(value.equipment);
}

CharactersAvailableMsg::CharacterPreview GeneratedNetworkCode::ReadCharacterPreview(NetworkReader& reader) {
  CharactersAvailableMsg::CharacterPreview value;
  value.name = reader.Read<std::string>();
  value.level = reader.ReadInt32();
  value.className = reader.Read<std::string>();
  value.equipment = reader.Read<std::vector<ItemSlot>>();
  return value;
}

void GeneratedNetworkCode::WriteScoreLeaderBoard(NetworkWriter& writer, const ScoreLeaderBoard& value) {
  writer.WriteUInt32(value.score);
  writer.Write(value.name);
}

ScoreLeaderBoard GeneratedNetworkCode::ReadScoreLeaderBoard(NetworkReader& reader) {
  ScoreLeaderBoard value;
  value.score = reader.ReadUInt32();
  value.name = reader.Read<std::string>();
  return value;
}

void GeneratedNetworkCode::WriteShopAttribute(NetworkWriter& writer, const ShopAttribute& value) {
  writer.Write(value.name);
  writer.WriteInt32(value.amount);
}

ShopAttribute GeneratedNetworkCode::ReadShopAttribute(NetworkReader& reader) {
  ShopAttribute value;
  value.name = reader.Read<std::string>();
  value.amount = reader.ReadInt32();
  return value;
}

void GeneratedNetworkCode::WriteShopComponents(NetworkWriter& writer, const ShopComponents& value) {
  writer.WriteInt32(value.nameHashCode);
  writer.WriteInt32(value.price);
  writer.WriteByte(value.promo);
  writer.WriteByte(value.categorie);
  writer.WriteInt32(value.timerPromo);
}

ShopComponents GeneratedNetworkCode::ReadShopComponents(NetworkReader& reader) {
  ShopComponents value;
  value.nameHashCode = reader.ReadInt32();
  value.price = reader.ReadInt32();
  value.promo = reader.ReadByte();
  value.categorie = reader.ReadByte();
  value.timerPromo = reader.ReadInt32();
  return value;
}

void GeneratedNetworkCode::WriteItemAuctionHouse(NetworkWriter& writer, const ItemAuctionHouse& value) {
  writer.WriteUInt32(value.id);
  WriteItemSlot(writer, value.itemSlot);
  writer.WriteUInt32(value.price);
  writer.Write(value.owner);
  writer.WriteUInt32(value.secondEnd);
}

ItemAuctionHouse GeneratedNetworkCode::ReadItemAuctionHouse(NetworkReader& reader) {
  ItemAuctionHouse value;
  value.id = reader.ReadUInt32();
  value.itemSlot = ReadItemSlot(reader);
  value.price = reader.ReadUInt32();
  value.owner = reader.Read<std::string>();
  value.secondEnd = reader.ReadUInt32();
  return value;
}

void GeneratedNetworkCode::WriteGuild(NetworkWriter& writer, const Guild& value) {
  writer.Write(value.name);
  writer.Write(value.notice);
  writer.Write(value.members);
  writer.WriteInt64(value._experience);
  writer.WriteInt32(value.level);
}

Guild GeneratedNetworkCode::ReadGuild(NetworkReader& reader) {
  Guild value;
  value.name = reader.Read<std::string>();
  value.notice = reader.Read<std::string>();
  value.members = reader.Read<std::vector<GuildMember>>();
  value._experience = reader.ReadInt64();
  value.level = reader.ReadInt32();
  return value;
}

void GeneratedNetworkCode::WriteGuildMember(NetworkWriter& writer, const GuildMember& value) {
  writer.Write(value.name);
  writer.WriteInt32(value.level);
  writer.WriteBool(value.online);
  writer.Write(value.lastSaveDiff);
  writer.Write(value.rank);
}

GuildMember GeneratedNetworkCode::ReadGuildMember(NetworkReader& reader) {
  GuildMember value;
  value.name = reader.Read<std::string>();
  value.level = reader.ReadInt32();
  value.online = reader.ReadBool();
  value.lastSaveDiff = reader.Read<std::string>();
  value.rank = reader.Read<GuildRank>();
  return value;
}

void GeneratedNetworkCode::WriteParty(NetworkWriter& writer, const Party& value) {
  writer.WriteInt32(value.partyId);
  writer.Write(value.members);
  writer.WriteBool(value.shareExperience);
  writer.WriteBool(value.shareGold);
}

Party GeneratedNetworkCode::ReadParty(NetworkReader& reader) {
  Party value;
  value.partyId = reader.ReadInt32();
  value.members = reader.Read<std::vector<std::string>>();
  value.shareExperience = reader.ReadBool();
  value.shareGold = reader.ReadBool();
  return value;
}

void GeneratedNetworkCode::WriteItemSeasonSlot(NetworkWriter& writer, const ItemSeasonSlot& value) {
  writer.WriteInt32(value.rank);
  writer.WriteBool(value.prenium);
}

ItemSeasonSlot GeneratedNetworkCode::ReadItemSeasonSlot(NetworkReader& reader) {
  ItemSeasonSlot value;
  value.rank = reader.ReadInt32();
  value.prenium = reader.ReadBool();
  return value;
}

void GeneratedNetworkCode::WriteQuest(NetworkWriter& writer, const Quest& value) {
  writer.WriteInt32(value.hash);
  writer.WriteInt32(value.progress);
  writer.WriteBool(value.completed);
}

Quest GeneratedNetworkCode::ReadQuest(NetworkReader& reader) {
  Quest value;
  value.hash = reader.ReadInt32();
  value.progress = reader.ReadInt32();
  value.completed = reader.ReadBool();
  return value;
}

void GeneratedNetworkCode::WriteItemDelivery(NetworkWriter& writer, const ItemDelivery& value) {
  WriteItemSlot(writer, value.itemSlot);
  writer.WriteInt32(value.gold);
}

ItemDelivery GeneratedNetworkCode::ReadItemDelivery(NetworkReader& reader) {
  ItemDelivery value;
  value.itemSlot = ReadItemSlot(reader);
  value.gold = reader.ReadInt32();
  return value;
}

void GeneratedNetworkCode::WriteFriend(NetworkWriter& writer, const Friend& value) {
  writer.WriteBool(value.online);
  writer.Write(value.name);
  writer.WriteInt32(value.level);
  writer.WriteBool(value.ignored);
}

Friend GeneratedNetworkCode::ReadFriend(NetworkReader& reader) {
  Friend value;
  value.online = reader.ReadBool();
  value.name = reader.Read<std::string>();
  value.level = reader.ReadInt32();
  value.ignored = reader.ReadBool();
  return value;
}

}  // namespace kv
