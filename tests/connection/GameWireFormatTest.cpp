/*
 * Pins the byte layout of the game's messages and records by comparing encoded values with hex
 * written by hand, reading values back and cutting their bytes short. Encoded and Decoded are the
 * two ends of these checks, and both handle a 16-bit message id in front of the fields when the
 * type is a network message. Layouts builds one table of samples that two tests walk, one for the
 * exact bytes and one for truncation. The fixture prepares the generated readers and writers once,
 * before any test encodes or decodes.
 */
#include <gtest/gtest.h>

#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "connection/CharacterCreateFinishMsg.h"
#include "connection/CharacterCreateMsg.h"
#include "connection/CharacterDeleteMsg.h"
#include "connection/CharacterSelectMsg.h"
#include "connection/CharactersAvailableMsg.h"
#include "connection/ErrorMsg.h"
#include "connection/GeneratedNetworkCode.h"
#include "connection/LoginMsg.h"
#include "connection/LoginSuccessMsg.h"
#include "core/entity/DamageType.h"
#include "economy/ItemAuctionHouse.h"
#include "economy/ItemDelivery.h"
#include "economy/ShopAttribute.h"
#include "economy/ShopComponents.h"
#include "economy/TradeStatus.h"
#include "events/ItemSeasonSlot.h"
#include "events/Quest.h"
#include "net/NetworkMessage.h"
#include "social/Friend.h"
#include "social/Guild.h"
#include "social/GuildMember.h"
#include "social/Party.h"
#include "social/ScoreLeaderBoard.h"

namespace kv {
namespace {

using engine::NetworkReader;
using engine::NetworkWriter;
using Bytes = std::vector<std::uint8_t>;

// Gives two upper-case digits per byte, high half first, with one space between bytes: 0xC9 and
// 0x00 become "C9 00", and no bytes give an empty string.
std::string Hex(std::span<const std::uint8_t> bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (std::uint8_t byte : bytes) {
    if (!text.empty()) text += ' ';
    text += digits[byte >> 4];
    text += digits[byte & 15];
  }
  return text;
}

// Adds no length prefix, so the caller writes it. The ErrorMsg row puts 11 00 before its text,
// which is the 16 bytes of "Outdated version" plus one.
std::string HexOfText(const std::string& text) {
  return Hex({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// The branch is chosen at compile time. A network message gets its two id bytes before the fields,
// so CharacterSelectMsg{2} takes 6 bytes, while a record such as Skill is its bare fields.
template <class T>
Bytes Encoded(const T& value) {
  NetworkWriter writer;
  if constexpr (engine::NetworkMessage<T>)
    engine::WriteMessage(writer, value);
  else
    writer.Write(value);
  // Copied out because the writer that holds the bytes ends with this function.
  return {writer.bytes().begin(), writer.bytes().end()};
}

// The counterpart of Encoded. A wrong message id is recorded as a failure but does not stop the
// read, so the fields are still decoded after it. When left is given it receives the number of
// unread bytes, which lets a caller prove that the value used up its input.
template <class T>
T Decoded(const Bytes& bytes, std::size_t* left = nullptr) {
  NetworkReader reader(bytes);
  T value;
  if constexpr (engine::NetworkMessage<T>) {
    EXPECT_EQ(reader.ReadUInt16(), engine::MessageId<T>);
    value = engine::ReadMessageFields<T>(reader);
  } else {
    value = reader.Read<T>();
  }
  if (left) *left = reader.remaining();
  return value;
}

// A record with every field set, each to a value whose bytes show where it lies.
Item MarkedItem() {
  Item item;
  // The bytes of this number all differ, so a swapped byte order would show: it is written 44 33
  // 22 11.
  item.hash = 0x11223344;
  item.summonedName = "Rex";
  item.summonedCP = 1.0f;
  item.summonedHealth = 0x100;
  item.summonedLevel = 7;
  item.summonedExperience = 0x0102030405060708;
  item.shiny = true;
  item.rarety = 3;
  item.mode = 1;
  item.linked = 1;
  item.dye = 0xAABBCC;
  item.enchant = 0x04030201;
  return item;
}

class GameWireFormatTest : public testing::Test {
 protected:
  // googletest finds this static function by its exact name and runs it once, before the first
  // test of the suite.
  static void SetUpTestSuite() { GeneratedNetworkCode::InitReadWriters(); }
};

// A value, its bytes and how to read it back.
struct Layout {
  std::string name;
  Bytes bytes;
  // Reads one value of the sample's type and drops it, since the truncation test only asks whether
  // the read throws.
  std::function<void(NetworkReader&)> read;
  // The expected bytes, with wider gaps between fields for the eye. Normalised evens out the gaps
  // before the comparison.
  std::string hex;
};

// Encodes the value at once and keeps only a way to read its type again. The lambda captures
// nothing, so the Layout holds no reference to the value, which is a temporary in many rows.
template <class T>
Layout Of(std::string name, const T& value, std::string hex) {
  auto read = [](NetworkReader& reader) {
    if constexpr (engine::NetworkMessage<T>) {
      // The id is skipped without a check, but a message cut to 0 or 1 bytes must already throw
      // here. For a message without fields this is the only read that can fail.
      reader.ReadUInt16();
      engine::ReadMessageFields<T>(reader);
    } else {
      reader.Read<T>();
    }
  };
  return {std::move(name), Encoded(value), read, std::move(hex)};
}

// Every field of every record in place: widths, order and the string and array forms.
std::vector<Layout> Layouts() {
  // In order: hash 4 bytes, companion object id 4, name length 2, CP 4, health 4, level 4,
  // experience 8, four single bytes, dye 4 and enchant 4, which makes 42.
  const std::string itemNoCompanion =
      "44 33 22 11  00 00 00 00  00 00  00 00 80 3F  00 01 00 00  07 00 00 00  08 07 06 05 04 03 02 01  01 03 01 01 "
      " CC BB AA 00  01 02 03 04";
  Item noCompanion = MarkedItem();
  // An item writes its empty name as the null string 00 00. The empty strings in the LoginMsg row
  // are written 01 00 instead, so the two forms must not be mixed up.
  noCompanion.summonedName.clear();
  Skill skill;
  skill.hash = 1;
  skill.level = 2;
  // Times are 8-byte doubles, low byte first: 1.5 is 3FF8000000000000 and so ends in F8 3F, and -2
  // below ends in 00 C0.
  skill.castTimeEnd = 1.5;
  skill.cooldownEnd = -2;
  Buff buff;
  buff.hash = -1;
  buff.level = 3;
  buff.buffTimeEnd = -1;
  buff.giverEntity = 0xDEADBEEF;
  CharactersAvailableMsg characters;
  characters.characters.push_back({"Al", 9, "Mage", {}});
  // A default item is 42 zero bytes. The amount of the slot is not part of this text, so each row
  // that uses it appends the amount itself.
  const std::string emptySlot = Hex(Bytes(42, 0));
  // Numbers are written low byte first. A string starts with a 16-bit length that is one more than
  // its byte count, so "Al" is 03 00 41 6C, which leaves 0 free for null. An array starts with a
  // 32-bit element count without that extra one, and the enums here take a single byte.
  return {
      Of("CharacterSelectMsg", CharacterSelectMsg{2}, "33 70 02 00 00 00"),
      Of("CharacterDeleteMsg", CharacterDeleteMsg{-1}, "24 AD FF FF FF FF"),
      Of("ErrorMsg", ErrorMsg{"Outdated version", true}, "90 1D 11 00 " + HexOfText("Outdated version") + " 01"),
      Of("LoginSuccessMsg", LoginSuccessMsg{}, "B0 4F"),
      Of("CharacterCreateFinishMsg", CharacterCreateFinishMsg{}, "20 05"),
      Of("LoginMsg", LoginMsg{"t", "", "AB", ""}, "8F F8  02 00 74  01 00  03 00 41 42  01 00"),
      Of("CharacterCreateMsg", CharacterCreateMsg{"Al", 1, 2, 3, 4},
         "33 84  03 00 41 6C  01 00 00 00  02 00 00 00  03 00 00 00  04 00 00 00"),
      Of("CharactersAvailableMsg", characters,
         "79 E4  01 00 00 00  03 00 41 6C  09 00 00 00  05 00 4D 61 67 65  00 00 00 00"),
      Of("Item without companion", noCompanion, itemNoCompanion),
      Of("Item named", MarkedItem(),
         "44 33 22 11  00 00 00 00  04 00 52 65 78  00 00 80 3F  00 01 00 00  07 00 00 00  08 07 06 05 04 03 02 01 "
         " 01 03 01 01  CC BB AA 00  01 02 03 04"),
      Of("ItemSlot", ItemSlot(noCompanion, 5), itemNoCompanion + "  05 00 00 00"),
      Of("Skill", skill, "01 00 00 00  02 00 00 00  00 00 00 00 00 00 F8 3F  00 00 00 00 00 00 00 C0"),
      Of("Buff", buff, "FF FF FF FF  03 00 00 00  00 00 00 00 00 00 F0 BF  EF BE AD DE"),
      Of("ScoreLeaderBoard", ScoreLeaderBoard{0x01020304, "Al"}, "04 03 02 01  03 00 41 6C"),
      Of("ShopAttribute", ShopAttribute{"Al", -2}, "03 00 41 6C  FE FF FF FF"),
      Of("ShopComponents", ShopComponents{1, 2, 3, 4, 5}, "01 00 00 00  02 00 00 00  03  04  05 00 00 00"),
      Of("ItemAuctionHouse", ItemAuctionHouse{7, ItemSlot(Item(), 2), 300, "Al", 0x10000},
         "07 00 00 00 " + emptySlot + " 02 00 00 00  2C 01 00 00  03 00 41 6C  00 00 01 00"),
      Of("ItemDelivery", ItemDelivery{ItemSlot(Item(), 1), 250}, emptySlot + " 01 00 00 00  FA 00 00 00"),
      Of("TradeStatus", TradeStatus::Accepted, "02"),
      Of("DamageType", DamageType::GuildLevelUp, "0A"),
      Of("Guild", Guild{"G", "N", {{"Al", 3, true, "1d", GuildRank::Master}}, -1, 2},
         "02 00 47  02 00 4E  01 00 00 00  03 00 41 6C  03 00 00 00  01  03 00 31 64  02 "
         " FF FF FF FF FF FF FF FF  02 00 00 00"),
      Of("Party", Party{3, {"Al"}, true, false}, "03 00 00 00  01 00 00 00  03 00 41 6C  01  00"),
      Of("ItemSeasonSlot", ItemSeasonSlot{9, true}, "09 00 00 00  01"),
      Of("Quest", Quest{-2, 3, true}, "FE FF FF FF  03 00 00 00  01"),
      Of("Friend", Friend{true, "Al", 4, false}, "01  03 00 41 6C  04 00 00 00  00"),
      Of("int array", std::vector<std::int32_t>{1, -1}, "02 00 00 00  01 00 00 00  FF FF FF FF"),
  };
}

// Collapses runs of spaces and drops those at either end, so "8F F8  02 00 " becomes "8F F8 02
// 00", the form Hex produces. Rows can therefore be joined from pieces without care for the spaces
// where they meet.
std::string Normalised(const std::string& hex) {
  std::string text;
  for (char c : hex) {
    if (c == ' ' && (text.empty() || text.back() == ' ')) continue;
    text += c;
  }
  if (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

TEST_F(GameWireFormatTest, EveryMessageAndRecordIsItsFieldsInOrderAndNothingElse) {
  for (const Layout& layout : Layouts()) EXPECT_EQ(Hex(layout.bytes), Normalised(layout.hex)) << layout.name;
}

TEST_F(GameWireFormatTest, EveryCutShortMessageOrRecordIsRefused) {
  for (const Layout& layout : Layouts()) {
    // Stops one short of the full size, because the whole value must read without an error. The 6
    // bytes of CharacterSelectMsg are tried at lengths 0 to 5.
    for (std::size_t length = 0; length < layout.bytes.size(); ++length) {
      NetworkReader reader(std::span(layout.bytes).first(length));
      EXPECT_THROW(layout.read(reader), engine::EndOfDataError) << layout.name << " cut to " << length;
    }
  }
}

// These ids appear in Layouts with their bytes swapped, as 0x7033 is sent as 33 70. An id that
// changes here breaks the first two bytes of its row there too.
TEST_F(GameWireFormatTest, MessageIdsAreTheLowBitsOfTheNameHash) {
  EXPECT_EQ(engine::MessageId<LoginMsg>, 0xF88F);
  EXPECT_EQ(engine::MessageId<LoginSuccessMsg>, 0x4FB0);
  EXPECT_EQ(engine::MessageId<CharactersAvailableMsg>, 0xE479);
  EXPECT_EQ(engine::MessageId<CharacterSelectMsg>, 0x7033);
  EXPECT_EQ(engine::MessageId<CharacterDeleteMsg>, 0xAD24);
  EXPECT_EQ(engine::MessageId<CharacterCreateMsg>, 0x8433);
  EXPECT_EQ(engine::MessageId<CharacterCreateFinishMsg>, 0x0520);
  EXPECT_EQ(engine::MessageId<ErrorMsg>, 0x1D90);
}

TEST_F(GameWireFormatTest, AnEmptyRecordTakesItsFixedBytes) {
  // Each fixed size is the sum of the field widths, with 2 bytes for a string and 4 for an array
  // count. ItemAuctionHouse is 4 + 42 + 4 + 4 + 2 + 4 = 60, and CharacterPreview is 2 + 4 + 2 + 4
  // = 12.
  const struct {
    const char* name;
    std::size_t size;
    std::size_t fixed;
  } sizes[] = {
      {"CharacterPreview", Encoded(CharactersAvailableMsg::CharacterPreview{}).size(), 12},
      {"Item", Encoded(Item{}).size(), 42},
      {"ItemSlot", Encoded(ItemSlot{}).size(), 46},
      {"Skill", Encoded(Skill{}).size(), 24},
      {"Buff", Encoded(Buff{}).size(), 20},
      {"DamageType", Encoded(DamageType::Normal).size(), 1},
      {"int array", Encoded(std::vector<std::int32_t>{}).size(), 4},
      {"string array", Encoded(std::vector<std::string>{}).size(), 4},
      {"ScoreLeaderBoard", Encoded(ScoreLeaderBoard{}).size(), 6},
      {"ShopAttribute", Encoded(ShopAttribute{}).size(), 6},
      {"ShopComponents", Encoded(ShopComponents{}).size(), 14},
      {"ItemAuctionHouse", Encoded(ItemAuctionHouse{}).size(), 60},
      {"TradeStatus", Encoded(TradeStatus::Free).size(), 1},
      {"Guild", Encoded(Guild{}).size(), 20},
      {"GuildMember", Encoded(GuildMember{}).size(), 10},
      {"GuildRank", Encoded(GuildRank::Member).size(), 1},
      {"Party", Encoded(Party{}).size(), 10},
      {"ItemSeasonSlot", Encoded(ItemSeasonSlot{}).size(), 5},
      {"Quest", Encoded(Quest{}).size(), 9},
      {"ItemDelivery", Encoded(ItemDelivery{}).size(), 50},
      {"Friend", Encoded(Friend{}).size(), 8},
  };
  for (const auto& record : sizes) EXPECT_EQ(record.size, record.fixed) << record.name;
}

TEST_F(GameWireFormatTest, AnItemWithoutCompanionWritesANullNameAndReadsNullOrEmptyAsNoName) {
  const Bytes bytes = Encoded(Item{});
  // An ASSERT rather than an EXPECT, since the offsets used below would run past the end of a
  // shorter buffer.
  ASSERT_EQ(bytes.size(), 42u);
  EXPECT_EQ(Hex(std::span(bytes).subspan(4, 6)), "00 00 00 00 00 00");  // no object, null name
  Bytes emptyName = bytes;
  emptyName[8] = 1;  // the empty string instead of the null one
  EXPECT_EQ(Decoded<Item>(emptyName).summonedName, "");
}

TEST_F(GameWireFormatTest, ACompanionNotSpawnedHereReadsAsNoneAndKeepsItsData) {
  Bytes bytes = Encoded(MarkedItem());
  bytes[4] = 77;  // network id 77, which this side never spawned
  const Item item = Decoded<Item>(bytes);
  // An unknown id must neither fail the read nor drop the name and numbers that follow it, because
  // those travel in the item itself.
  EXPECT_FALSE(item.summoned);
  EXPECT_EQ(item.summonedName, "Rex");
  EXPECT_EQ(item.summonedCP, 1.0f);
  EXPECT_EQ(item.summonedHealth, 0x100);
  EXPECT_EQ(item.summonedLevel, 7);
  EXPECT_EQ(item.summonedExperience, 0x0102030405060708);
}

TEST_F(GameWireFormatTest, TextLimitsCountBytesNotCharacters) {
  std::string name;
  // This letter takes two bytes in UTF-8, so 100 of them make 200 bytes and a length prefix of
  // 201, which is C9 00.
  for (int i = 0; i < 100; ++i) name += "\u00e9";
  const Bytes bytes = Encoded(CharacterCreateMsg{name, 0, 0, 0, 0});
  // Two id bytes, the prefix with its text, and four 32-bit choices.
  EXPECT_EQ(bytes.size(), 2u + (2u + 200u) + 16u);
  EXPECT_EQ(Hex(std::span(bytes).subspan(2, 2)), "C9 00");
  EXPECT_EQ(Decoded<CharacterCreateMsg>(bytes).name, name);

  // The limit is enforced while writing: a text of 32768 bytes throws instead of being sent with a
  // shortened or wrapped length.
  NetworkWriter writer;
  EXPECT_THROW(writer.Write(Friend{true, std::string(32768, 'a'), 1, false}), engine::NetworkWriteError);
}

// An array of records is checked once for the bytes its elements take at least
// and read from one cursor, so a name in one element shifts all that follows.
TEST_F(GameWireFormatTest, AnArrayOfSlotsWithNamesReadsBackAndIsRefusedWhereverItIsCut) {
  // The unnamed slot sits between two named ones, so the elements differ in size. The total is 4 +
  // 49 + 46 + 49 = 148 bytes, as "Rex" adds 3 to the 46 of an empty slot.
  const std::vector<ItemSlot> slots = {ItemSlot(MarkedItem(), 1), ItemSlot(), ItemSlot(MarkedItem(), 3)};
  const Bytes bytes = Encoded(slots);
  EXPECT_EQ(Decoded<std::vector<ItemSlot>>(bytes), slots);
  // Many of these cuts fall in the last element, where the count and the earlier slots are still
  // whole, and the read must throw all the same.
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    NetworkReader reader{std::span(bytes).first(length)};
    EXPECT_THROW(reader.Read<std::vector<ItemSlot>>(), engine::EndOfDataError) << "cut to " << length;
  }
}

// Starts from an item with its fields set and reads a default one over it. Encoding the result
// compares every written field at once, so a leftover "Rex" would show as three extra bytes and a
// different length prefix.
TEST_F(GameWireFormatTest, ReadingIntoAValueLeavesNothingOfWhatItHeld) {
  Item reused = MarkedItem();
  const Bytes plain = Encoded(Item{});
  NetworkReader reader(plain);
  reader.ReadInto(reused);
  EXPECT_EQ(Encoded(reused), plain);
}

// Checks a value in three ways: no byte is left over, the copy equals the original where the type
// has an equality operator, and encoding the copy gives the same bytes.
template <class T>
void ExpectRoundTrip(const T& value, const char* name) {
  const Bytes bytes = Encoded(value);
  // Starts at 1 so that the check for 0 fails if Decoded never sets it.
  std::size_t left = 1;
  const T back = Decoded<T>(bytes, &left);
  EXPECT_EQ(left, 0u) << name;
  if constexpr (std::equality_comparable<T>) {
    EXPECT_TRUE(back == value) << name;
  }
  EXPECT_EQ(Encoded(back), bytes) << name;  // the fields equality ignores come back too
}

TEST_F(GameWireFormatTest, EveryRecordAndMessageReadsBackAsWritten) {
  Item item = MarkedItem();
  ItemSlot slot(item, 12);
  Skill skill;
  skill.hash = 5;
  skill.level = 2;
  skill.castTimeEnd = 10.25;
  skill.cooldownEnd = 11.5;
  Buff buff;
  buff.hash = 6;
  buff.level = 1;
  buff.buffTimeEnd = -1;
  buff.giverEntity = 3;
  const CharactersAvailableMsg::CharacterPreview preview{"Al", 30, "Warrior", {slot, ItemSlot()}};
  ExpectRoundTrip(item, "Item");
  ExpectRoundTrip(slot, "ItemSlot");
  ExpectRoundTrip(skill, "Skill");
  ExpectRoundTrip(buff, "Buff");
  ExpectRoundTrip(preview, "CharacterPreview");
  // 4000000000 does not fit a signed 32-bit number, so it comes back intact only through an
  // unsigned field.
  ExpectRoundTrip(ScoreLeaderBoard{4000000000u, "Al"}, "ScoreLeaderBoard");
  ExpectRoundTrip(ShopAttribute{"gold", 3}, "ShopAttribute");
  ExpectRoundTrip(ShopComponents{-5, 100, 1, 2, 3600}, "ShopComponents");
  ExpectRoundTrip(ItemAuctionHouse{9, slot, 500, "Bo", 86400}, "ItemAuctionHouse");
  ExpectRoundTrip(ItemDelivery{slot, -3}, "ItemDelivery");
  ExpectRoundTrip(TradeStatus::Locked, "TradeStatus");
  ExpectRoundTrip(DamageType::Crit, "DamageType");
  // The large number needs more than 32 bits, and the second member has an empty text where the
  // first has "now".
  ExpectRoundTrip(Guild{"Knights",
                        "Be nice",
                        {{"Al", 3, true, "now", GuildRank::Vice}, {"Bo", 1, false, "", GuildRank::Member}},
                        1234567890123,
                        4},
                  "Guild");
  ExpectRoundTrip(Party{2, {"Al", "Bo"}, false, true}, "Party");
  ExpectRoundTrip(ItemSeasonSlot{3, true}, "ItemSeasonSlot");
  ExpectRoundTrip(Quest{77, 5, false}, "Quest");
  ExpectRoundTrip(Friend{false, "Cy", 12, true}, "Friend");
  ExpectRoundTrip(LoginMsg{"token", "me@example.com", std::string(40, 'A'), "1.2"}, "LoginMsg");
  ExpectRoundTrip(LoginSuccessMsg{}, "LoginSuccessMsg");
  // Nests three levels deep: a list of characters, each with a list of slots, each slot holding an
  // item. The second character has no slots, so an empty inner array is covered at the end of the
  // data.
  ExpectRoundTrip(CharactersAvailableMsg{{preview, {"Bo", 1, "Mage", {}}}}, "CharactersAvailableMsg");
  ExpectRoundTrip(CharacterSelectMsg{3}, "CharacterSelectMsg");
  ExpectRoundTrip(CharacterDeleteMsg{1}, "CharacterDeleteMsg");
  ExpectRoundTrip(CharacterCreateMsg{"Cy", 1, 2, 3, 4}, "CharacterCreateMsg");
  ExpectRoundTrip(CharacterCreateFinishMsg{}, "CharacterCreateFinishMsg");
  ExpectRoundTrip(ErrorMsg{"Name taken", false}, "ErrorMsg");
}

}  // namespace
}  // namespace kv
