/*
 * Follows messages from their bytes to their handlers without a transport. WriteMessage frames a
 * message, the connection collects messages into a batch, Flush hands the batch to SendPacket, and
 * RecordingConnection keeps it. Tests pass such packets, or broken ones made by hand, to
 * ReceivePacket, which takes the batch apart and gives each message to MessageHandlers. The
 * fixture's connection is never authenticated, which decides how handlers must be registered here.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/Clock.h"
#include "engine/runtime/Log.h"
#include "engine/scene/World.h"
#include "net/MessageBatch.h"
#include "net/MessageHandlers.h"
#include "net/NetworkConnection.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Stand-ins with the layouts of two of the game's messages.
struct CharacterSelectMsg {
  // The message id is worked out from this string, so another name would change the id bytes the
  // framing test expects.
  static constexpr std::string_view messageName = "CharacterSelectMsg";
  std::int32_t index = 0;
  NETWORK_FIELDS(index)
};
struct ErrorMsg {
  static constexpr std::string_view messageName = "ErrorMsg";
  std::string text;
  bool causesDisconnect = false;
  NETWORK_FIELDS(text, causesDisconnect)
};
struct LoginSuccessMsg {
  static constexpr std::string_view messageName = "LoginSuccessMsg";
};

template <NetworkMessage T>
Bytes Message(const T& message) {
  NetworkWriter writer;
  WriteMessage(writer, message);
  // Copies the bytes out, since the writer that holds them ends with this function.
  return {writer.bytes().begin(), writer.bytes().end()};
}

// Keeps the packets a connection sends.
class RecordingConnection final : public NetworkConnection {
 public:
  // Connection id 5 is the one the expected log lines name, and 1024 is the limit they quote for
  // an oversized packet.
  explicit RecordingConnection(World& world, std::size_t maxPacketSize = 1024)
      : NetworkConnection(world, 5, "test", maxPacketSize) {}
  void Disconnect() override { MarkClosed(); }
  std::vector<Bytes> packets;

 protected:
  void SendPacket(std::span<const std::uint8_t> packet) override { packets.emplace_back(packet.begin(), packet.end()); }
};

class MessageHandlingTest : public testing::Test {
 protected:
  ManualClock clock;
  World world{"messages", clock};
  RecordingConnection connection{world};
  MessageHandlers handlers{"server"};
};

TEST_F(MessageHandlingTest, FramesMessagesAsTheirIdThenTheirFields) {
  // The id 0x7033 goes low byte first, then the index as four bytes, also low byte first.
  EXPECT_EQ(Message(CharacterSelectMsg{2}), (Bytes{0x33, 0x70, 0x02, 0x00, 0x00, 0x00}));
  // After the id comes the text's length plus one in two bytes: 16 characters give 0x11, 0x00. The
  // flag follows the text as one byte.
  Bytes error = {0x90, 0x1D, 0x11, 0x00};
  for (char c : std::string("Outdated version")) error.push_back(static_cast<std::uint8_t>(c));
  error.push_back(0x01);
  EXPECT_EQ(Message(ErrorMsg{"Outdated version", true}), error);
  EXPECT_EQ(Message(LoginSuccessMsg{}), (Bytes{0xB0, 0x4F}));
}

TEST_F(MessageHandlingTest, RefusesWhatDoesNotDecodeWithoutCallingTheHandler) {
  int calls = 0;
  // The false lifts the need for authentication; without it the fixture's connection would be
  // refused before decoding was tried.
  handlers.Register<ErrorMsg>([&](const ErrorMsg&) { ++calls; }, false);
  Bytes truncated = Message(ErrorMsg{"Outdated version", true});
  // Cuts off the flag byte, so the text still reads but the last field is missing. The two inputs
  // after it fail earlier: one byte is too short for an id, and 0x12, 0x34 form the id 0x3412,
  // which has no handler.
  truncated.pop_back();
  LogCapture log;
  EXPECT_FALSE(handlers.Handle(connection, truncated, nullptr));
  EXPECT_FALSE(handlers.Handle(connection, Bytes{0x90}, nullptr));
  EXPECT_FALSE(handlers.Handle(connection, Bytes{0x12, 0x34}, nullptr));
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "refused ErrorMsg from connection 5"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "refused message id 0x3412"));
  EXPECT_TRUE(handlers.Handle(connection, Message(ErrorMsg{"x", false}), nullptr));
  EXPECT_EQ(calls, 1);
}

TEST_F(MessageHandlingTest, KeepsMessagesThatNeedAuthenticationFromOthers) {
  int calls = 0;
  // Registered without the last argument, so the default applies and authentication is required.
  handlers.Register<CharacterSelectMsg>([&](NetworkConnection&, const CharacterSelectMsg&) { ++calls; });
  LogCapture log;
  EXPECT_FALSE(handlers.Handle(connection, Message(CharacterSelectMsg{1}), nullptr));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "needs an authenticated connection"));
  EXPECT_EQ(calls, 0);
}

TEST_F(MessageHandlingTest, ReplacesAHandlerWithAWarning) {
  std::vector<int> calls;
  handlers.Register<LoginSuccessMsg>([&](const LoginSuccessMsg&) { calls.push_back(1); }, false);
  LogCapture log;
  handlers.Register<LoginSuccessMsg>([&](const LoginSuccessMsg&) { calls.push_back(2); }, false);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "replacing the handler of LoginSuccessMsg"));
  handlers.Handle(connection, Message(LoginSuccessMsg{}), nullptr);
  EXPECT_EQ(calls, (std::vector<int>{2}));
}

// Two names whose ids collide.
struct Probe10Msg {
  static constexpr std::string_view messageName = "Probe10Msg";
};
struct Probe2573Msg {
  static constexpr std::string_view messageName = "Probe2573Msg";
};

TEST_F(MessageHandlingTest, RefusesTwoMessageTypesWithOneId) {
  // Without a real collision the test would prove nothing, so this is settled at compile time.
  // Registering the same type again only warns, but a second type with the same id throws.
  static_assert(MessageId<Probe10Msg> == MessageId<Probe2573Msg>);
  handlers.Register<Probe10Msg>([](const Probe10Msg&) {});
  EXPECT_THROW(handlers.Register<Probe2573Msg>([](const Probe2573Msg&) {}), std::logic_error);
}

TEST_F(MessageHandlingTest, BatchesMessagesBehindOneTimestamp) {
  connection.Send(CharacterSelectMsg{1});
  connection.Send(CharacterSelectMsg{2});
  EXPECT_TRUE(connection.packets.empty());  // nothing leaves before the frame's end
  connection.Flush();
  ASSERT_EQ(connection.packets.size(), 1u);
  const Bytes& packet = connection.packets[0];
  // An 8-byte timestamp, then for each message one length byte and its 6 bytes: 22 in all.
  EXPECT_EQ(packet.size(), 8u + 2 * (1 + 6));

  std::vector<std::int32_t> seen;
  handlers.Register<CharacterSelectMsg>([&](const CharacterSelectMsg& m) { seen.push_back(m.index); }, false);
  connection.ReceivePacket(packet, handlers, nullptr);
  EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 2}));
}

TEST_F(MessageHandlingTest, SkipsARefusedMessageAndGoesOnWithTheNext) {
  std::vector<std::string> seen;
  handlers.Register<ErrorMsg>([&](const ErrorMsg& m) { seen.push_back(m.text); }, false);
  NetworkWriter packet;
  MessageBatch::Begin(packet);
  Bytes broken = Message(ErrorMsg{"first", false});
  // Keeps the id and the text's length but none of the text. The batch's own length for this
  // message is still right, so the reader can find where the next one starts.
  broken.resize(4);
  MessageBatch::Append(packet, broken);
  MessageBatch::Append(packet, Message(ErrorMsg{"second", false}));
  LogCapture log;
  connection.ReceivePacket(packet.bytes(), handlers, nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"second"}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "refused ErrorMsg"));
}

TEST_F(MessageHandlingTest, RefusesPacketsWithBrokenFraming) {
  int calls = 0;
  handlers.Register<CharacterSelectMsg>([&](const CharacterSelectMsg&) { ++calls; }, false);
  const Bytes shortPacket = {1, 2, 3};
  // Eight timestamp bytes, then a length of 0x7F with only two bytes behind it.
  const Bytes overrun = {0, 0, 0, 0, 0, 0, 0, 0, 0x7F, 0x33, 0x70};
  LogCapture log;
  connection.ReceivePacket(shortPacket, handlers, nullptr);
  connection.ReceivePacket(overrun, handlers, nullptr);
  connection.ReceivePacket(Bytes(2000, 0), handlers, nullptr);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "shorter than its timestamp"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "runs past the end of its packet"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "the limit is 1024"));
}

TEST_F(MessageHandlingTest, SplitsBatchesAtThePacketLimitAndRefusesWhatCannotFit) {
  RecordingConnection small(world, 64);
  // Each message takes 7 bytes in a batch, and 64 less the 8 of the timestamp leaves 56, room for
  // eight. Ten therefore need a second packet.
  for (int i = 0; i < 10; ++i) small.Send(CharacterSelectMsg{i});
  small.Flush();
  EXPECT_GT(small.packets.size(), 1u);
  for (const Bytes& packet : small.packets) EXPECT_LE(packet.size(), 64u);
  LogCapture log;
  // Id, length, text and flag come to 105 bytes, too many even for an empty batch.
  EXPECT_FALSE(small.Send(ErrorMsg{std::string(100, 'x'), false}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "larger than a packet of 64 bytes can carry"));
  EXPECT_FALSE(small.Send(ErrorMsg{std::string(40000, 'x'), false}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "ErrorMsg not sent to connection 5"));
}

}  // namespace
}  // namespace engine
