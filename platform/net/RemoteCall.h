#pragma once

// Remote calls of networked components: commands (the owning client to the
// server), observer calls (the server to every observer, the owner included) and
// owner calls (the server to one connection, by default the owner). A call is
// declared once, next to its body, by a descriptor of the body's member pointer;
// the declaring class and the method, as they are hashed on the wire, are the
// pointer's own names:
//
//   class Dragon : public NetworkBehaviour {
//    public:
//     void CmdBreathe(std::int32_t power, Vector2 direction);   // body: runs on the server
//     void RpcRoar();                                            // body: runs on every observer
//     void TargetWhisper(std::string text);                      // body: runs on the owner
//     static inline const Command<&Dragon::CmdBreathe> cmdBreathe;
//     static inline const ClientRpc<&Dragon::RpcRoar> rpcRoar;
//     static inline const TargetRpc<&Dragon::TargetWhisper> targetWhisper;
//   };
//   Dragon::cmdBreathe.Send(dragon, 3, direction);      // on the owning client
//   Dragon::targetWhisper.Send(dragon, "Hello");        // on the server, to the owner
//
// The descriptor registers the call under its hash (RemoteCallHash) when the
// program starts. Send writes the arguments, in the body's parameter types and
// order, with a pooled writer; the receiving side checks that it runs on the
// right side (logging "Command <name> called on client.", "RPC <name> called on
// server." or "TargetRPC <name> called on server." otherwise), reads the arguments
// and runs the body. A command is accepted only from the connection that owns the
// object, unless it is declared CommandSource::AnyClient.
//
// What arrives is hostile until checked, so a descriptor may name one rule per
// argument, in order, run once every argument is read and before the body:
//
//   struct Power { static std::string Refusal(const Dragon& self, std::int32_t power); };
//   static inline const Command<&Dragon::CmdBreathe, Power, AnyValue> cmdBreathe;
//
// A rule returns the empty text to accept its argument, or why it refuses it;
// the first refusal is logged ("Command CmdBreathe refused: ...") and the call is
// dropped: the body does not run.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/runtime/Log.h"
#include "engine/runtime/MemberName.h"
#include "engine/text/StableHash.h"
#include "net/NetworkBehaviour.h"
#include "net/NetworkReader.h"
#include "net/NetworkWriter.h"
#include "net/NetworkWriterPool.h"

namespace engine {

class NetworkConnection;
class SpawnedObjects;

// A remote call's id: hash(declaring class) * 503 + hash(method name), wrapping.
constexpr std::int32_t RemoteCallHash(std::string_view className, std::string_view methodName) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(StableHash(className)) * 503u +
                                   static_cast<std::uint32_t>(StableHash(methodName)));
}

enum class RemoteCallKind : std::uint8_t { Command, ClientRpc, TargetRpc };
// The rule of an argument that any value of its type may take.
struct AnyValue {
  template <class C, class T>
  static std::string Refusal(const C&, const T&) {
    return {};
  }
};
// Who may send a command: the owner of the object, or any client.
enum class CommandSource : std::uint8_t { Owner, AnyClient };

struct RemoteCall {
  RemoteCallKind kind;
  std::string className;
  std::string methodName;
  std::int32_t hash;
  CommandSource source;
  // The component is of the declaring class.
  bool (*isDeclaredBy)(const NetworkBehaviour&);
  // Reads the arguments and runs the body.
  void (*readAndRun)(NetworkBehaviour&, NetworkReader&);
};

// Every declared call, by hash: filled as the program starts, read afterwards.
class RemoteCalls {
 public:
  // Returns the registered call. A second call under a hash already taken by another
  // name is an error: it is logged and the first one stays.
  static const RemoteCall& Register(RemoteCall call);
  static const RemoteCall* Find(std::int32_t hash);
  // Every registered call, by hash (for tools that walk them all, the fuzzer's).
  static std::vector<const RemoteCall*> All();

  // The receiving side, once the target component is found: checks the side, reads
  // the arguments and runs the body. A read fault raises EndOfDataError.
  static void Receive(const RemoteCall& call, NetworkBehaviour& target, NetworkReader& arguments);
  // The component a call message names, or none with the refusal logged.
  static NetworkBehaviour* FindTarget(const SpawnedObjects& spawned, std::uint32_t netId, std::int32_t componentIndex,
                                      std::string_view side);
};

namespace remote_call_detail {

template <auto Body>
struct BodyTraits;

template <class C, class... A, void (C::*Body)(A...)>
struct BodyTraits<Body> {
  using Class = C;

  static bool IsDeclaredBy(const NetworkBehaviour& component) { return dynamic_cast<const C*>(&component); }
  template <RemoteCallKind Kind, class... Rules>
  static void ReadAndRun(NetworkBehaviour& target, NetworkReader& reader) {
    // Checked here, where C is complete (a descriptor is declared inside C).
    static_assert(std::is_base_of_v<NetworkBehaviour, C>, "remote calls belong to networked components");
    static_assert(sizeof...(Rules) == 0 || sizeof...(Rules) == sizeof...(A), "one rule per argument, or none");
    C& self = static_cast<C&>(target);
    // Braces read the arguments left to right.
    std::tuple<std::remove_cvref_t<A>...> arguments{reader.Read<std::remove_cvref_t<A>>()...};
    if constexpr (sizeof...(Rules) > 0) {
      std::string refusal;
      // The first refusal ends the checks.
      std::apply(
          [&](const auto&... argument) {
            static_cast<void>(((refusal = Rules::Refusal(self, argument)).empty() && ...));
          },
          arguments);
      if (!refusal.empty()) {
        constexpr std::string_view kinds[] = {"Command", "RPC", "TargetRPC"};
        Log::Warning("{} {} refused: {}", kinds[static_cast<int>(Kind)], MemberNameOf<Body>.memberName, refusal);
        return;
      }
    }
    std::apply([&self](auto&... argument) { (self.*Body)(argument...); }, arguments);
  }
  template <RemoteCallKind Kind, class... Rules>
  static RemoteCall Describe(CommandSource source) {
    constexpr MemberName name = MemberNameOf<Body>;
    constexpr std::int32_t hash = RemoteCallHash(name.className, name.memberName);
    return {Kind, std::string(name.className), std::string(name.memberName), hash, source, &IsDeclaredBy,
            &ReadAndRun<Kind, Rules...>};
  }
  // The arguments in the body's parameter types; false, logged, when a value breaks a limit.
  template <class... P>
  static bool WriteArguments(NetworkWriter& writer, const RemoteCall& call, const P&... arguments) {
    static_assert(sizeof...(P) == sizeof...(A), "a remote call is sent with the arguments of its body");
    try {
      (writer.Write(static_cast<const std::remove_cvref_t<A>&>(arguments)), ...);
      return true;
    } catch (const NetworkWriteError& error) {
      Log::Error("{} not sent: {}", call.methodName, error.what());
      return false;
    }
  }
};

}  // namespace remote_call_detail

template <auto Body, class... Rules>
class Command {
  using Traits = remote_call_detail::BodyTraits<Body>;

 public:
  Command() : Command(CommandSource::Owner) {}
  explicit Command(CommandSource source)
      : call_(RemoteCalls::Register(Traits::template Describe<RemoteCallKind::Command, Rules...>(source))) {}

  // From the owning client (or any client, for an AnyClient command) to the server.
  template <class... P>
  void Send(typename Traits::Class& self, const P&... arguments) const {
    PooledNetworkWriter writer = NetworkWriterPool::Get();
    if (Traits::WriteArguments(*writer, call_, arguments...))
      static_cast<NetworkBehaviour&>(self).SendCommandInternal(call_, writer->bytes());
  }
  const RemoteCall& call() const { return call_; }

 private:
  const RemoteCall& call_;
};

template <auto Body, class... Rules>
class ClientRpc {
  using Traits = remote_call_detail::BodyTraits<Body>;

 public:
  ClientRpc()
      : call_(RemoteCalls::Register(
            Traits::template Describe<RemoteCallKind::ClientRpc, Rules...>(CommandSource::Owner))) {}

  // From the server to every observer of the object.
  template <class... P>
  void Send(typename Traits::Class& self, const P&... arguments) const {
    PooledNetworkWriter writer = NetworkWriterPool::Get();
    if (Traits::WriteArguments(*writer, call_, arguments...))
      static_cast<NetworkBehaviour&>(self).SendRpcInternal(call_, writer->bytes());
  }
  const RemoteCall& call() const { return call_; }

 private:
  const RemoteCall& call_;
};

template <auto Body, class... Rules>
class TargetRpc {
  using Traits = remote_call_detail::BodyTraits<Body>;

 public:
  TargetRpc()
      : call_(RemoteCalls::Register(
            Traits::template Describe<RemoteCallKind::TargetRpc, Rules...>(CommandSource::Owner))) {}

  // From the server to the object's owner.
  template <class... P>
  void Send(typename Traits::Class& self, const P&... arguments) const {
    SendTo(self, nullptr, arguments...);
  }
  // From the server to the given connection (the owner when none).
  template <class... P>
  void SendTo(typename Traits::Class& self, NetworkConnection* target, const P&... arguments) const {
    PooledNetworkWriter writer = NetworkWriterPool::Get();
    if (Traits::WriteArguments(*writer, call_, arguments...))
      static_cast<NetworkBehaviour&>(self).SendTargetRpcInternal(call_, target, writer->bytes());
  }
  const RemoteCall& call() const { return call_; }

 private:
  const RemoteCall& call_;
};

}  // namespace engine
