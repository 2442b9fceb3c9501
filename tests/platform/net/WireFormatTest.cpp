/*
 * Fixes the exact bytes that values take on the wire and the errors that broken input raises. Most
 * tests write a value and compare its bytes, or read handmade bytes and compare the value; small
 * helpers do both through the generic Write and Read. Other tests go to the limits: strings and
 * arrays that are too long, sizes that lie, broken UTF-8 and reads past the end. The last ones
 * resolve object references through a table of spawned objects, which the reader must be given.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/runtime/Log.h"
#include "engine/scene/World.h"
#include "net/NetworkIdentity.h"
#include "net/NetworkReader.h"
#include "net/NetworkWriter.h"
#include "net/SpawnedObjects.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The argument's static type picks the encoding, so callers spell out types such as
// std::uint8_t{0xAB} to get the width they mean.
template <class T>
Bytes Written(const T& value) {
  NetworkWriter writer;
  writer.Write(value);
  return {writer.bytes().begin(), writer.bytes().end()};
}

// Also checks that the read used up all the bytes, so a decoder that stops short fails even if its
// value is right.
template <class T>
T ReadBack(const Bytes& bytes) {
  NetworkReader reader(bytes);
  T value = reader.Read<T>();
  EXPECT_EQ(reader.remaining(), 0u);
  return value;
}

// Lets a test put readable text after a list of raw bytes.
Bytes Concat(Bytes head, const std::string& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

TEST(WireFormat, WritesNumbersLittleEndianWithoutPadding) {
  EXPECT_EQ(Written(true), (Bytes{0x01}));
  EXPECT_EQ(Written(std::uint8_t{0xAB}), (Bytes{0xAB}));
  EXPECT_EQ(Written(std::uint16_t{0x1234}), (Bytes{0x34, 0x12}));
  // -2 is 0xFFFFFFFE in two's complement, and the low byte goes first.
  EXPECT_EQ(Written(std::int32_t{-2}), (Bytes{0xFE, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(Written(std::uint32_t{0x01020304}), (Bytes{0x04, 0x03, 0x02, 0x01}));
  EXPECT_EQ(Written(std::int64_t{-1}), Bytes(8, 0xFF));
  EXPECT_EQ(Written(std::uint64_t{0x0102030405060708}), (Bytes{8, 7, 6, 5, 4, 3, 2, 1}));
  // 1.0f is 0x3F800000 as an IEEE 754 number, sent low byte first like the integers.
  EXPECT_EQ(Written(1.0f), (Bytes{0x00, 0x00, 0x80, 0x3F}));
  EXPECT_EQ(Written(1.0), (Bytes{0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
  EXPECT_EQ(Written(Vector2{1, 0}), (Bytes{0x00, 0x00, 0x80, 0x3F, 0, 0, 0, 0}));
  EXPECT_EQ(Written(Quaternion::identity()).size(), 16u);
  EXPECT_EQ(Written(Color32{1, 2, 3, 4}), (Bytes{1, 2, 3, 4}));
  // An enum travels as its underlying type, here a single byte.
  enum class Kind : std::uint8_t { Crit = 2 };
  EXPECT_EQ(Written(Kind::Crit), (Bytes{0x02}));
}

TEST(WireFormat, ReadsAnyNonZeroBoolByteAsTrue) {
  EXPECT_TRUE(ReadBack<bool>({0x02}));
  EXPECT_TRUE(ReadBack<bool>({0xFF}));
  EXPECT_FALSE(ReadBack<bool>({0x00}));
}

// The two-byte size field holds the length plus one, which leaves 0 free for null: an empty string
// is 1, and "Hi" is 3.
TEST(WireFormat, TellsNullStringsFromEmptyOnes) {
  EXPECT_EQ(Written(NullableString{}), (Bytes{0x00, 0x00}));
  EXPECT_EQ(Written(std::string()), (Bytes{0x01, 0x00}));
  EXPECT_EQ(Written(NullableString{""}), (Bytes{0x01, 0x00}));
  EXPECT_EQ(Written(std::string("Hi")), (Bytes{0x03, 0x00, 'H', 'i'}));
  EXPECT_EQ(ReadBack<NullableString>({0x00, 0x00}), std::nullopt);
  EXPECT_EQ(ReadBack<NullableString>({0x01, 0x00}), std::string());
  EXPECT_EQ(ReadBack<std::string>({0x00, 0x00}), "");  // a plain string is never null
}

TEST(WireFormat, CountsStringLimitsInBytes) {
  std::string twoByteName;
  // Each character is two bytes in UTF-8, so 100 of them take 200 bytes after the two of the size
  // field.
  for (int i = 0; i < 100; ++i) twoByteName += "\xC3\xA9";
  EXPECT_EQ(Written(twoByteName).size(), 2u + 200u);

  const std::string longest(32767, 'a');
  const Bytes written = Written(longest);
  EXPECT_EQ(written[0], 0x00);
  EXPECT_EQ(written[1], 0x80);  // 32,768 = 32,767 bytes + 1
  EXPECT_EQ(ReadBack<std::string>(written), longest);
}

TEST(WireFormat, WriterRefusesAnOverlongStringAndWritesNothing) {
  NetworkWriter writer;
  writer.WriteInt32(7);
  EXPECT_THROW(writer.Write(std::string(32768, 'a')), NetworkWriteError);
  // The four bytes are those of the 7: the string was refused before even its size field was
  // written.
  EXPECT_EQ(writer.size(), 4u);
}

TEST(WireFormat, ReaderRefusesASizeFieldAbove32768) {
  Bytes bytes = {0x01, 0x80};  // 32,769: 32,768 bytes
  // All 32,768 announced bytes are present, so the refusal comes from the limit and not from
  // missing data.
  bytes.resize(2 + 32768, 'a');
  NetworkReader reader(bytes);
  EXPECT_THROW(reader.ReadString(), EndOfDataError);
}

// Each broken byte becomes the three bytes of U+FFFD; what comes out must still be
// a string that a writer takes.
TEST(WireFormat, RepairsBrokenUtf8WithinTheStringLimit) {
  EXPECT_EQ(ReadBack<std::string>({0x04, 0x00, 'a', 0xFF, 'b'}), "a\xEF\xBF\xBD" "b");
  // Makes a string of one good byte and the given number of broken ones, with a size field that
  // matches: for 10,922 it is 10,923 bytes, so the field says 10,924.
  const auto broken = [](std::size_t count) {
    Bytes bytes(count, 0xFF);
    bytes.insert(bytes.begin(), 'a');
    const std::size_t size = bytes.size() + 1;
    bytes.insert(bytes.begin(), {static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(size >> 8)});
    return bytes;
  };
  // Repaired, this is 1 + 3 * 10,922 = 32,767 bytes, exactly the longest string a writer takes.
  EXPECT_EQ(ReadBack<std::string>(broken(10922)).size(), 32767u);
  // One broken byte more would give 32,770 bytes. With 32,766 the raw string is itself at the
  // limit of 32,767 and passes the size check, but tripled it is far too long.
  for (const std::size_t count : {std::size_t{10923}, std::size_t{32766}}) {
    const Bytes bytes = broken(count);
    NetworkReader reader(bytes);
    EXPECT_THROW(reader.ReadString(), EndOfDataError) << count;
  }
}

TEST(WireFormat, WritesArraysWithTheirCount) {
  // The count is a signed 32-bit number with -1 for a null array, so an empty array, with count 0,
  // stays distinct from null. On reading, -2 counts as null as well.
  EXPECT_EQ(Written(std::optional<std::vector<std::int32_t>>{}), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(Written(std::vector<std::int32_t>{}), (Bytes{0, 0, 0, 0}));
  EXPECT_EQ(Written(std::vector<std::int32_t>{5}), (Bytes{1, 0, 0, 0, 5, 0, 0, 0}));
  EXPECT_EQ(ReadBack<std::optional<std::vector<std::int32_t>>>({0xFF, 0xFF, 0xFF, 0xFF}), std::nullopt);
  EXPECT_EQ(ReadBack<std::optional<std::vector<std::int32_t>>>({0xFE, 0xFF, 0xFF, 0xFF}), std::nullopt);
  // The first element is the null string, which a plain string reads as empty; the second has size
  // field 2 and the one byte "x".
  EXPECT_EQ((ReadBack<std::vector<std::string>>(Concat({2, 0, 0, 0, 0, 0, 2, 0}, "x"))),
            (std::vector<std::string>{"", "x"}));
}

// Counts the elements read, to show that a refused array reads none.
struct Counted {
  // Shared by the whole program, so a test that relies on it sets it to 0 first.
  static inline int reads = 0;
  std::int32_t value = 0;
};
// An encoding supplied from outside the type: a static Write and a static ReadInto that fills an
// existing element.
struct CountedCodec {
  static void Write(NetworkWriter& writer, const Counted& counted) { writer.WriteInt32(counted.value); }
  static void ReadInto(NetworkReader& reader, Counted& counted) {
    ++Counted::reads;
    counted.value = reader.ReadInt32();
  }
};

TEST(WireFormat, RefusesAnArrayLargerThanTheBytesLeftBeforeAnyElement) {
  // Registered in both tests that need it, so that each can run on its own and in either order.
  NetworkCodecs::Register<Counted, CountedCodec>();
  Counted::reads = 0;
  const Bytes bytes = {9, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0};  // 9 elements, 8 bytes left
  NetworkReader reader(bytes);
  EXPECT_THROW(reader.Read<std::vector<Counted>>(), EndOfDataError);
  EXPECT_EQ(Counted::reads, 0);
  // The four bytes of the count are consumed, and the reader stands at the first element.
  EXPECT_EQ(reader.position(), 4u);
}

TEST(WireFormat, UsesARegisteredEncodingAndRefusesAMissingOne) {
  NetworkCodecs::Register<Counted, CountedCodec>();
  EXPECT_EQ(Written(Counted{3}), (Bytes{3, 0, 0, 0}));
  struct Unregistered {};
  NetworkWriter writer;
  // A type without an encoding still compiles; the fault shows when the value is written.
  EXPECT_THROW(writer.Write(Unregistered{}), std::logic_error);
}

// Byte blocks use a four-byte size plus one, with 0 for null: the null block is 0, the empty one
// 1, and the block of two bytes 3 followed by 7 and 8.
TEST(WireFormat, WritesByteBlocksWithSizePlusOne) {
  NetworkWriter writer;
  writer.WriteBytesAndSize(std::nullopt);
  writer.Write(std::vector<std::uint8_t>{});
  writer.Write(std::vector<std::uint8_t>{7, 8});
  EXPECT_EQ(Bytes(writer.bytes().begin(), writer.bytes().end()),
            (Bytes{0, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 7, 8}));
  NetworkReader reader(writer.bytes());
  EXPECT_EQ(reader.ReadBytesAndSize(), std::nullopt);
  EXPECT_EQ(reader.ReadBytesAndSize()->size(), 0u);
  EXPECT_EQ(reader.Read<std::vector<std::uint8_t>>(), (std::vector<std::uint8_t>{7, 8}));
  // The size field is 0x7FFFFFFF, which announces over two billion bytes where one follows.
  const Bytes lies = {0xFF, 0xFF, 0xFF, 0x7F, 1};
  NetworkReader lying(lies);
  EXPECT_THROW(lying.ReadBytesAndSize(), EndOfDataError);
}

// A block written in place is the block written from bytes in hand, after
// whatever came before it; one closed where it cannot have been opened is refused.
TEST(WireFormat, ABlockWrittenInPlaceIsTheBlockOfItsBytes) {
  // The sizes include an empty block and one above 65,535, whose size no longer fits in two bytes.
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{300}, std::size_t{70'000}}) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
    NetworkWriter whole;
    whole.WriteUInt16(9);
    whole.WriteBytesAndSize(std::span<const std::uint8_t>(bytes));
    NetworkWriter inPlace;
    inPlace.WriteUInt16(9);
    // Opening returns the position that closing needs to fill in the size, which is not known
    // until the bytes are written. The number written before it makes that position differ from 0.
    const std::size_t opened = inPlace.OpenBytesAndSize();
    inPlace.WriteBytes(bytes);
    inPlace.CloseBytesAndSize(opened);
    EXPECT_EQ(Bytes(inPlace.bytes().begin(), inPlace.bytes().end()), Bytes(whole.bytes().begin(), whole.bytes().end()))
        << size;
  }
  NetworkWriter writer;
  writer.WriteUInt16(9);
  // The writer holds two bytes: a size field at 0 would need four, and 5 lies past the end.
  // Neither refusal changes what was written.
  EXPECT_THROW(writer.CloseBytesAndSize(0), std::out_of_range);
  EXPECT_THROW(writer.CloseBytesAndSize(5), std::out_of_range);
  EXPECT_EQ(Bytes(writer.bytes().begin(), writer.bytes().end()), (Bytes{9, 0}));
}

struct Record {
  std::int32_t hash = 0;
  NullableString name;
  std::vector<std::int16_t> levels;
  // The order given here is the order on the wire, so changing it changes the format.
  NETWORK_FIELDS(hash, name, levels)
  friend bool operator==(const Record&, const Record&) = default;
};

TEST(WireFormat, ListedFieldsTravelInOrder) {
  const Record record{0x11223344, std::nullopt, {1, -1}};
  // The hash takes four bytes, the null name two zeros, then the count 2 and the levels 1 and -1
  // in two bytes each.
  EXPECT_EQ(Written(record), (Bytes{0x44, 0x33, 0x22, 0x11, 0, 0, 2, 0, 0, 0, 1, 0, 0xFF, 0xFF}));
  EXPECT_EQ(ReadBack<Record>(Written(record)), record);
}

TEST(WireFormat, EveryReadPastTheEndIsRefused) {
  const Bytes bytes = {1, 2, 3};
  NetworkReader reader(bytes);
  EXPECT_THROW(reader.ReadInt32(), EndOfDataError);
  // A refused read leaves the position where it was, so the two-byte read below still gets 1 and
  // 2, as 0x0201. One byte is then left, too few for another.
  EXPECT_EQ(reader.position(), 0u);
  EXPECT_THROW(reader.Read<Guid>(), EndOfDataError);
  EXPECT_THROW(reader.Read<Vector3>(), EndOfDataError);
  EXPECT_EQ(reader.ReadUInt16(), 0x0201);
  EXPECT_THROW(reader.ReadUInt16(), EndOfDataError);
}

// An element of an array read from one cursor: numbers around a handle and texts.
struct Tagged {
  std::int32_t id = 0;
  // Travels as a 32-bit network id, which the reader turns back into an object through its table.
  Ref<SceneObject> owner;
  std::string name;
  NullableString note;
  bool flag = false;
  std::int64_t amount = 0;
  NETWORK_FIELDS(id, owner, name, note, flag, amount)
  friend bool operator==(const Tagged&, const Tagged&) = default;
};

// A text as it lies on the wire: size + 1 and the raw bytes, or the null string.
void PutText(NetworkWriter& writer, const std::optional<std::string>& raw) {
  // Goes around the writer's own string encoding, so that broken UTF-8 reaches the reader as it is
  // and a null can stand where a plain string is expected.
  writer.WriteUInt16(raw ? static_cast<std::uint16_t>(raw->size() + 1) : 0);
  if (raw) writer.WriteBytes({reinterpret_cast<const std::uint8_t*>(raw->data()), raw->size()});
}

TEST(WireFormat, AnArrayReadsEachElementsHandleTextsAndNumbersWhereverItIsRead) {
  ManualClock clock;
  World world("array", clock);
  SpawnedObjects& spawned = world.Get<SpawnedObjects>();
  auto& identity = world.CreateObject("Owner").AddComponent<NetworkIdentity>();
  spawned.Add(42, identity);
  SceneObject* const owner = &identity.sceneObject();
  struct Case {
    std::uint32_t netId;
    std::optional<std::string> name, note;
    Tagged expected;
  };
  // Each case pairs what is put on the wire with what must come out. An id that is not spawned and
  // the id 0 both give no owner, and a null name reads as "" while a null note stays null.
  const std::vector<Case> cases = {
      {42, "Rex", std::nullopt, {1, owner, "Rex", std::nullopt, true, -5}},
      {43, std::nullopt, "", {2, nullptr, "", "", true, 1LL << 40}},  // an id not spawned here: none
      {0, "a\xFF", "n", {3, nullptr, "a\xEF\xBF\xBD", "n", true, 7}},  // broken UTF-8, repaired
      {42, "", std::nullopt, {4, owner, "", std::nullopt, true, 0}},
  };
  NetworkWriter writer;
  writer.WriteInt32(static_cast<std::int32_t>(cases.size()));
  for (const Case& c : cases) {
    writer.WriteInt32(c.expected.id);
    writer.WriteUInt32(c.netId);
    PutText(writer, c.name);
    PutText(writer, c.note);
    writer.WriteByte(2);  // any byte but 0 is true
    writer.WriteInt64(c.expected.amount);
  }
  std::vector<Tagged> expected;
  for (const Case& c : cases) expected.push_back(c.expected);

  NetworkReader fresh(writer.bytes(), &spawned);
  EXPECT_EQ(fresh.Read<std::vector<Tagged>>(), expected);
  EXPECT_EQ(fresh.remaining(), 0u);
  // Read into a held array, nothing of what its elements held stays.
  std::vector<Tagged> held(6, Tagged{9, owner, "old", "old", true, 9});
  NetworkReader into(writer.bytes(), &spawned);
  into.ReadInto(held);
  EXPECT_EQ(held, expected);
  spawned.Remove(42);
}

TEST(WireFormat, WritesAGuidInTheOrderOfItsText) {
  const Guid guid = *Guid::Parse("00112233-4455-6677-8899-AABBCCDDEEFF");
  // The bytes follow the text from left to right, with no group reversed, unlike the little-endian
  // numbers.
  EXPECT_EQ(Written(guid), (Bytes{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC,
                                  0xDD, 0xEE, 0xFF}));
  EXPECT_EQ(guid.ToString(), "00112233-4455-6677-8899-aabbccddeeff");
  // Refused in turn: a text one digit short, a wrong separator, and a hyphen one place too early.
  EXPECT_FALSE(Guid::Parse("00112233-4455-6677-8899-AABBCCDDEEF"));
  EXPECT_FALSE(Guid::Parse("00112233+4455-6677-8899-AABBCCDDEEFF"));
  EXPECT_FALSE(Guid::Parse("0011223-34455-6677-8899-AABBCCDDEEFF"));
}

TEST(WireFormat, ObjectReferencesTravelAsNetworkIds) {
  ManualClock clock;
  World world("refs", clock);
  SceneObject& plain = world.CreateObject("Plain");
  EXPECT_EQ(Written(static_cast<SceneObject*>(nullptr)), (Bytes{0, 0, 0, 0}));
  {
    LogCapture log;
    // An object without a NetworkIdentity has no id to send, so it goes out as 0, the same as
    // null, and a warning names it.
    EXPECT_EQ(Written(&plain), (Bytes{0, 0, 0, 0}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Plain\" has no NetworkIdentity"));
  }
  SpawnedObjects& spawned = world.Get<SpawnedObjects>();
  auto& identity = world.CreateObject("Networked").AddComponent<NetworkIdentity>();
  spawned.Add(42, identity);
  const Bytes known = {42, 0, 0, 0};
  const Bytes unknown = {43, 0, 0, 0};
  NetworkReader reader(known, &spawned);
  EXPECT_EQ(reader.Read<NetworkIdentity*>(), &identity);
  NetworkReader missing(unknown, &spawned);
  // Id 43 is not in the table, so the read gives null without an error, and 0 does the same below.
  EXPECT_EQ(missing.Read<Ref<NetworkIdentity>>(), nullptr);
  const Bytes none = {0, 0, 0, 0};
  NetworkReader zero(none, &spawned);
  EXPECT_EQ(zero.Read<SceneObject*>(), nullptr);
  // A synchronised reference keeps the id as it came.
  NetworkReader kept(unknown, &spawned);
  // The number is kept even though nothing with this id is spawned here, where the pointer read
  // above lost it.
  EXPECT_EQ(kept.Read<NetworkObjectRef>().netId, 43u);
  spawned.Remove(42);
}

}  // namespace
}  // namespace engine
