/*
 * Encodes and decodes the game's value records from one field list per type. RecordCodec joins a
 * type to its list, and both the registered codecs and the named Write and Read functions go
 * through it, so the two routes give the same bytes. A new record needs a list, an entry in
 * InitReadWriters, and a KV_RECORD_CODEC line with its declarations in the header.
 */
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

namespace {

// Every record is its fields in declaration order: one list each serves the
// writer and the reader. An item's name travels as the null string when empty;
// a slot is its item's fields and then its amount, measured and written in one go.
template <class T>
constexpr auto kFields = nullptr;
template <>
constexpr auto kFields<Item> = [](auto& v) {
  // std::tie yields references, so one list can read from a record or fill it. The EmptyAsNull
  // wrapper is a temporary that std::tie cannot bind, so std::tuple holds it by value; tuple_cat
  // then joins 2 + 1 + 10 elements into 13, with the name third.
  return std::tuple_cat(std::tie(v.hash, v.summoned), std::tuple(engine::EmptyAsNull{v.summonedName}),
                        std::tie(v.summonedCP, v.summonedHealth, v.summonedLevel, v.summonedExperience, v.shiny,
                                 v.rarety, v.mode, v.linked, v.dye, v.enchant));
};
// Calls the Item list, so it has to stand after that specialization. The item's 13 elements and
// the amount make one flat tuple of 14.
template <>
constexpr auto kFields<ItemSlot> = [](auto& v) { return std::tuple_cat(kFields<Item>(v.item), std::tie(v.amount)); };
// No tags mark the fields on the wire, so the order of names is the format: with level moved ahead
// of hash, a peer still using the old list would read the level as the hash.
template <>
constexpr auto kFields<Skill> = [](auto& v) { return std::tie(v.hash, v.level, v.castTimeEnd, v.cooldownEnd); };
template <>
constexpr auto kFields<Buff> = [](auto& v) { return std::tie(v.hash, v.level, v.buffTimeEnd, v.giverEntity); };
template <>
constexpr auto kFields<CharactersAvailableMsg::CharacterPreview> = [](auto& v) {
  // The equipment is a vector of ItemSlot, so its elements rely on the slot encoding that
  // InitReadWriters registers.
  return std::tie(v.name, v.level, v.className, v.equipment);
};
template <>
constexpr auto kFields<ScoreLeaderBoard> = [](auto& v) { return std::tie(v.score, v.name); };
template <>
constexpr auto kFields<ShopAttribute> = [](auto& v) { return std::tie(v.name, v.amount); };
template <>
constexpr auto kFields<ShopComponents> = [](auto& v) {
  return std::tie(v.nameHashCode, v.price, v.promo, v.categorie, v.timerPromo);
};
template <>
constexpr auto kFields<ItemAuctionHouse> = [](auto& v) {
  return std::tie(v.id, v.itemSlot, v.price, v.owner, v.secondEnd);
};
template <>
constexpr auto kFields<Guild> = [](auto& v) { return std::tie(v.name, v.notice, v.members, v._experience, v.level); };
template <>
constexpr auto kFields<GuildMember> = [](auto& v) {
  return std::tie(v.name, v.level, v.online, v.lastSaveDiff, v.rank);
};
template <>
constexpr auto kFields<Party> = [](auto& v) { return std::tie(v.partyId, v.members, v.shareExperience, v.shareGold); };
template <>
constexpr auto kFields<ItemSeasonSlot> = [](auto& v) { return std::tie(v.rank, v.prenium); };
template <>
constexpr auto kFields<Quest> = [](auto& v) { return std::tie(v.hash, v.progress, v.completed); };
template <>
constexpr auto kFields<ItemDelivery> = [](auto& v) { return std::tie(v.itemSlot, v.gold); };
template <>
constexpr auto kFields<Friend> = [](auto& v) { return std::tie(v.online, v.name, v.level, v.ignored); };

// A type without its own specialization would bring in the nullptr of the primary template, which
// cannot be called as a field list.
template <class T>
using RecordCodec = engine::FieldListCodec<T, kFields<T>>;

// The comma fold registers the types one by one, from left to right.
template <class... T>
void Register() {
  (engine::NetworkCodecs::Register<T, RecordCodec<T>>(), ...);
}

}  // namespace

void GeneratedNetworkCode::InitReadWriters() {
  Register<Item, ItemSlot, Skill, Buff, CharactersAvailableMsg::CharacterPreview, ScoreLeaderBoard, ShopAttribute,
           ShopComponents, ItemAuctionHouse, Guild, GuildMember, Party, ItemSeasonSlot, Quest, ItemDelivery, Friend>();
}

// Type and Name are separate because a qualified name such as
// CharactersAvailableMsg::CharacterPreview cannot be pasted into a function name.
#define KV_RECORD_CODEC(Type, Name)                                                  \
  void GeneratedNetworkCode::Write##Name(NetworkWriter& writer, const Type& value) { \
    RecordCodec<Type>::Write(writer, value);                                         \
  }                                                                                  \
  Type GeneratedNetworkCode::Read##Name(NetworkReader& reader) { return RecordCodec<Type>::Read(reader); }

KV_RECORD_CODEC(Item, Item)
KV_RECORD_CODEC(ItemSlot, ItemSlot)
KV_RECORD_CODEC(Skill, Skill)
KV_RECORD_CODEC(Buff, Buff)
KV_RECORD_CODEC(CharactersAvailableMsg::CharacterPreview, CharacterPreview)
KV_RECORD_CODEC(ScoreLeaderBoard, ScoreLeaderBoard)
KV_RECORD_CODEC(ShopAttribute, ShopAttribute)
KV_RECORD_CODEC(ShopComponents, ShopComponents)
KV_RECORD_CODEC(ItemAuctionHouse, ItemAuctionHouse)
KV_RECORD_CODEC(Guild, Guild)
KV_RECORD_CODEC(GuildMember, GuildMember)
KV_RECORD_CODEC(Party, Party)
KV_RECORD_CODEC(ItemSeasonSlot, ItemSeasonSlot)
KV_RECORD_CODEC(Quest, Quest)
KV_RECORD_CODEC(ItemDelivery, ItemDelivery)
KV_RECORD_CODEC(Friend, Friend)

#undef KV_RECORD_CODEC

}  // namespace kv
