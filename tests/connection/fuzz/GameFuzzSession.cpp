/*
 * Builds a connected server and client in one process, pushes arbitrary bytes at one of them, then
 * plays a few ordinary calls on the things that are left. The constructor sets up handlers on both
 * sides before it spawns anything, and keeps references to the server's things in things_, which
 * the call and state routes pick from. Those two routes wrap the input in a well-formed header and
 * batch, so that the bytes get as far as the argument and state readers, while the two packet
 * routes send the input as it is. ReadEverything touches no session at all. RecordSamples runs the
 * same session with recording switched on to get its seeds.
 */
#include "GameFuzzSession.h"

#include <cstddef>
#include <string>

#include "app/GameTypes.h"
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
#include "core/network/NetworkName.h"
#include "core/skills/effects/BuffSkillEffect.h"
#include "core/skills/effects/GroundDamageSkillEffect.h"
#include "core/skills/effects/OneTimeTargetSkillEffect.h"
#include "core/skills/effects/ProjectileSkillEffect.h"
#include "economy/ItemAuctionHouse.h"
#include "economy/ItemDelivery.h"
#include "economy/ShopAttribute.h"
#include "economy/ShopComponents.h"
#include "economy/TradeStatus.h"
#include "events/ItemSeasonSlot.h"
#include "events/Quest.h"
#include "net/MessageBatch.h"
#include "net/NetworkMessages.h"
#include "player/Player.h"
#include "player/movement/NetworkNavMeshAgent2D.h"
#include "player/movement/NetworkNavMeshAgentRubberbanding2D.h"
#include "social/Friend.h"
#include "social/Guild.h"
#include "social/GuildMember.h"
#include "social/GuildRank.h"
#include "social/Party.h"
#include "social/ScoreLeaderBoard.h"
#include "world/Monster.h"

namespace kv::fuzz {
namespace {

using engine::NetworkReader;
using engine::NetworkWriter;
using engine::SceneObject;

// The kinds of thing, each made in code on both sides under an asset id of its own.
struct Kind {
  void (*add)(SceneObject&);
};
// The position in this table is the kind number that Make, AssetIdOf and the spawn handlers share.
// Kind 0 has to stay the player, because the constructor makes the client's own player from it.
// Server and client build through the same function, so components are added in the same order on
// both sides, and remote calls address a component by its index.
constexpr Kind kKinds[] = {
    {[](SceneObject& o) {
      o.AddComponent<NetworkNavMeshAgentRubberbanding2D>();
      o.AddComponent<Player>();
    }},
    {[](SceneObject& o) {
      o.AddComponent<NetworkNavMeshAgent2D>();
      o.AddComponent<Monster>();
      o.AddComponent<NetworkName>();
    }},
    {[](SceneObject& o) { o.AddComponent<BuffSkillEffect>(); }},
    {[](SceneObject& o) { o.AddComponent<GroundDamageSkillEffect>(); }},
    {[](SceneObject& o) { o.AddComponent<OneTimeTargetSkillEffect>(); }},
    {[](SceneObject& o) { o.AddComponent<ProjectileSkillEffect>(); }},
};

engine::Guid AssetIdOf(std::size_t kind) {
  engine::Guid id;
  id.bytes[0] = 0x6B;
  // Only this byte tells the kinds apart: kind 0 gives 1 and the last, kind 5, gives 6. The client
  // finds its spawn handler by this id, so both sides must compute it in the same way.
  id.bytes[15] = static_cast<std::uint8_t>(kind + 1);
  return id;
}

// The object belongs to the world it is made in; the caller gets a reference. The identity and its
// asset id are in place before the components of the kind are added. The kind must be a valid
// index into kKinds, as it is not checked.
SceneObject& Make(engine::World& world, std::size_t kind) {
  SceneObject& object = world.CreateObject("Thing" + std::to_string(kind));
  object.AddComponent<engine::NetworkIdentity>().assetId(AssetIdOf(kind));
  kKinds[kind].add(object);
  return object;
}

template <class... T>
struct TypeList {
  static constexpr std::size_t size = sizeof...(T);
  // Reads one value of the chosen type.
  static void Read(std::size_t which, NetworkReader& reader) {
    // The fold compares the counter with the wanted position for each type in turn, so exactly one
    // type is read. With which = 2 the comparisons see 0, 1, 2 and the third type reads; a
    // position at or past size reads nothing.
    std::size_t index = 0;
    ((index++ == which ? ReadOne<T>(reader) : void()), ...);
  }
  template <class U>
  static void ReadOne(NetworkReader& reader) {
    // Messages are read field by field without a message header; the plain records go through the
    // reader's own Read.
    if constexpr (engine::NetworkMessage<U>) engine::ReadMessageFields<U>(reader);
    else reader.Read<U>();
  }
  // A handler on each side that only decodes, so that packets reach every message reader.
  static void Listen(engine::NetworkServer& server, engine::NetworkClient& client) {
    (server.RegisterHandler<T>([](const T&) {}, false), ...);
    (client.RegisterHandler<T>([](const T&) {}, false), ...);
  }
};

using GameMessages = TypeList<LoginMsg, LoginSuccessMsg, CharactersAvailableMsg, CharacterSelectMsg,
                              CharacterDeleteMsg, CharacterCreateMsg, CharacterCreateFinishMsg, ErrorMsg>;
using GameValues =
    TypeList<Item, ItemSlot, Skill, Buff, CharactersAvailableMsg::CharacterPreview, ScoreLeaderBoard, ShopAttribute,
             ShopComponents, ItemAuctionHouse, Guild, GuildMember, Party, ItemSeasonSlot, Quest, ItemDelivery, Friend,
             DamageType, TradeStatus, GuildRank, std::vector<ItemSlot>, std::optional<std::vector<Skill>>,
             std::vector<Buff>, std::vector<std::int32_t>, std::vector<std::string>>;

}  // namespace

// Each round spends one byte on choosing a type and then lets that type take what it needs. The
// rounds end because even a type that reads nothing has cost its selector byte.
void GameFuzzSession::ReadEverything(std::span<const std::uint8_t> bytes) {
  NetworkReader reader(bytes);
  try {
    while (reader.remaining() > 0) {
      // There are 8 messages and 24 values, 32 in all. A byte of 40 gives 8, which is past the
      // messages and so becomes value 0, an Item. Adding a type to either list changes what
      // existing inputs decode to.
      const std::size_t which = reader.ReadByte() % (GameMessages::size + GameValues::size);
      if (which < GameMessages::size) GameMessages::Read(which, reader);
      else GameValues::Read(which - GameMessages::size, reader);
    }
  } catch (const engine::EndOfDataError&) {
    // Refused: what a reader must do with such bytes.
  }
}

namespace {

// Turns one encoded message into a batch that the transport can carry. The bytes are copied out
// because the writer ends with the function.
std::vector<std::uint8_t> Packet(std::span<const std::uint8_t> message) {
  NetworkWriter packet;
  engine::MessageBatch::Begin(packet);
  engine::MessageBatch::Append(packet, message);
  return {packet.bytes().begin(), packet.bytes().end()};
}

// Gives the message with its header but without a batch around it, so the result still has to go
// through Packet before it is sent.
template <engine::NetworkMessage T>
std::vector<std::uint8_t> Encoded(const T& message) {
  NetworkWriter writer;
  engine::WriteMessage(writer, message);
  return {writer.bytes().begin(), writer.bytes().end()};
}

}  // namespace

// The order matters here: game types and the connection first, then the handlers, then recording,
// and the spawns last, so that the client can build the things and the recording holds their spawn
// packets.
GameFuzzSession::GameFuzzSession(std::vector<Sample>* record) {
  RegisterGameTypes();
  // Keeps the server's world current until the constructor returns.
  engine::World::Scope scope(net_.serverWorld);
  net_.ConnectAll();
  engine::NetworkClient& client = net_.client(0);
  GameMessages::Listen(net_.server(), client);
  // These handlers have to be registered before the first spawn, as the client makes its copies
  // through them. The kind is captured by value because the lambda outlives the loop variable; the
  // world is captured by reference and lives in net_.
  for (std::size_t kind = 0; kind < std::size(kKinds); ++kind) {
    engine::World& clientWorld = net_.clientWorld(0);
    client.RegisterSpawnHandler(
        AssetIdOf(kind), [&clientWorld, kind](const engine::SpawnMessage&) { return &Make(clientWorld, kind); },
        [&clientWorld](SceneObject& object) { clientWorld.Destroy(object); });
  }
  // Each callback is replaced by one that stores a copy of the packet and then calls the one it
  // replaced, so the session behaves the same with and without recording. The record has to
  // outlive the session. The connection itself is not recorded, since it was made earlier.
  if (record) {
    auto toServer = net_.serverTransport.serverEvents.data;
    net_.serverTransport.serverEvents.data = [record, toServer](int id, std::span<const std::uint8_t> p, int c) {
      record->emplace_back(ToServer, std::vector<std::uint8_t>(p.begin(), p.end()));
      toServer(id, p, c);
    };
    auto toClient = net_.clientTransport(0).clientEvents.data;
    net_.clientTransport(0).clientEvents.data = [record, toClient](std::span<const std::uint8_t> p, int c) {
      record->emplace_back(ToClient, std::vector<std::uint8_t>(p.begin(), p.end()));
      toClient(p, c);
    };
  }
  // The client's own player goes through AddPlayerForConnection instead of Spawn. The loop below
  // starts at kind 0 again and so adds a second player that belongs to nobody.
  SceneObject& own = Make(net_.serverWorld, 0);
  net_.server().AddPlayerForConnection(*net_.serverConnection(0), own);
  things_.emplace_back(own.GetComponent<engine::NetworkIdentity>());
  for (std::size_t kind = 0; kind < std::size(kKinds); ++kind) {
    SceneObject& thing = Make(net_.serverWorld, kind);
    net_.server().Spawn(thing);
    things_.emplace_back(thing.GetComponent<engine::NetworkIdentity>());
  }
  // This is the eighth entry: own player, six kinds, test unit. The order of things_ is part of
  // the input format, because SendState and TargetsOf both go by it.
  things_.emplace_back(&net_.SpawnUnit(net_.serverConnection(0)).netIdentity());
  net_.Step();
}

GameFuzzSession::~GameFuzzSession() = default;

// Walks the things in their stored order and passes over references whose thing is gone. The
// result may be empty, and its pointers hold only as long as no thing is destroyed.
std::vector<engine::NetworkBehaviour*> GameFuzzSession::TargetsOf(const engine::RemoteCall& call) const {
  std::vector<engine::NetworkBehaviour*> targets;
  for (const auto& thing : things_)
    if (thing)
      for (engine::NetworkBehaviour* component : thing->behaviours())
        if (call.isDeclaredBy(*component)) targets.push_back(component);
  return targets;
}

void GameFuzzSession::Feed(Target target, std::span<const std::uint8_t> bytes) {
  switch (target) {
    case ToServer: net_.clientTransport(0).ClientSend(bytes); break;
    case ToClient: net_.serverTransport.ServerSend(1, bytes); break;
    case ToCall: SendCall(bytes); break;
    case ToState: SendState(bytes); break;
    // The readers share nothing with the session, so there is neither a step nor a game to play
    // afterwards.
    default: ReadEverything(bytes); return;
  }
  // Lets the input be handled before Play adds traffic of its own.
  net_.Step(2);
  // The things still answer as they should.
  Play();
}

void GameFuzzSession::ToClientPacket(std::span<const std::uint8_t> message) {
  // The session has a single client, which the server's transport knows as connection 1.
  net_.serverTransport.ServerSend(1, Packet(message));
}

void GameFuzzSession::ToServerPacket(std::span<const std::uint8_t> message) {
  net_.clientTransport(0).ClientSend(Packet(message));
}

// Needs two bytes for the call and one for the component; shorter input is dropped. What follows
// may be empty and becomes the arguments.
void GameFuzzSession::SendCall(std::span<const std::uint8_t> bytes) {
  const auto calls = engine::RemoteCalls::All();
  if (bytes.size() < 3 || calls.empty()) return;
  // The low byte comes first: {2, 1} means 258, which is then wrapped to the number of registered
  // calls.
  const engine::RemoteCall& call = *calls[(bytes[0] | bytes[1] << 8) % calls.size()];
  const auto targets = TargetsOf(call);
  if (targets.empty()) return;
  const engine::NetworkBehaviour& component = *targets[bytes[2] % targets.size()];
  const auto arguments = bytes.subspan(3);
  // Commands run on the server and so leave from the client; the other kinds travel the opposite
  // way. The component is one of the server's, and its net id names the same thing on the client.
  if (call.kind == engine::RemoteCallKind::Command)
    ToServerPacket(Encoded(engine::CommandMessage{component.netId(), component.componentIndex(), call.hash, arguments}));
  else
    ToClientPacket(Encoded(engine::RpcMessage{component.netId(), component.componentIndex(), call.hash, arguments}));
}

void GameFuzzSession::SendState(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 2) return;
  // things_ has eight entries after construction, so the modulo is always defined; a first byte of
  // 9 picks entry 1. An earlier input may have destroyed the thing, hence the null check.
  const engine::NetworkIdentity* thing = things_[bytes[0] % things_.size()].get();
  if (!thing) return;
  const std::uint8_t form = bytes[1];
  const auto state = bytes.subspan(2);
  // Form 0 sends a state, 1 a spawn without flags, 3 a spawn with the owner flag, and 7 one with
  // both flags. Form 2 is still a state, since the flags count only in a spawn.
  if ((form & 1) == 0) {
    ToClientPacket(Encoded(engine::EntityStateMessage{thing->netId(), state}));
    return;
  }
  engine::SpawnMessage spawn;
  spawn.netId = thing->netId();
  spawn.isOwner = (form & 2) != 0;
  spawn.isLocalPlayer = (form & 4) != 0;
  // Net id and asset id are taken from a real thing, so the input decides only the two flags and
  // the payload.
  spawn.assetId = thing->assetId();
  spawn.payload = state;
  ToClientPacket(Encoded(spawn));
}

void GameFuzzSession::Play() {
  engine::World::Scope scope(net_.serverWorld);
  for (const auto& thing : things_) {
    // Things without an Entity component are passed over, as are those destroyed by the input.
    auto* entity = thing ? thing->GetComponent<Entity>() : nullptr;
    if (!entity) continue;
    entity->level = entity->level + 1;
    Entity::rpcOnDamageReceived.Send(*entity, 7, DamageType::Crit);
    Entity::rpcForceWarp.Send(*entity, engine::Vector2{1, 2});
    // A target call goes to the owner's connection, so it is sent only for things that have one.
    if (entity->connectionToClient()) Entity::targetOnDamageReceived.Send(*entity, 3, DamageType::Heal);
  }
  net_.Step(2);
}

std::vector<GameFuzzSession::Sample> GameFuzzSession::RecordSamples() {
  std::vector<Sample> samples;
  // Declared after samples, which it writes to while it lives. The spawns of the constructor and
  // the calls of Play are recorded through the transports; the seeds below are written by hand in
  // the layout that SendCall and SendState read.
  GameFuzzSession session(&samples);
  session.Play();
  // One seed for each call, aimed at the first component that declares it, with no arguments. Call
  // 258 becomes {2, 1, 0}.
  for (std::size_t i = 0; i < engine::RemoteCalls::All().size(); ++i)
    samples.emplace_back(ToCall, std::vector<std::uint8_t>{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8), 0});
  // One seed for each thing: form 1, a spawn without flags, with a single zero byte as its state.
  for (std::size_t i = 0; i < session.things_.size(); ++i)
    samples.emplace_back(ToState, std::vector<std::uint8_t>{static_cast<std::uint8_t>(i), 1, 0});
  return samples;
}

}  // namespace kv::fuzz
