/*
 * Holds the program-wide table of remote calls and the receiving half of a call. Descriptors
 * register themselves and keep a reference to their entry; an incoming call is looked up by hash
 * with Find, its component by FindTarget, and Receive then checks the side before handing the
 * reader to the call's readAndRun. Refusals are logged here and end the call without running the
 * body.
 */
#include "net/RemoteCall.h"

#include <algorithm>
#include <unordered_map>

#include "engine/scene/World.h"
#include "net/NetworkClient.h"
#include "net/NetworkIdentity.h"
#include "net/NetworkServer.h"
#include "net/SpawnedObjects.h"

namespace engine {
namespace {

// Built on first use, because descriptors in other source files register during static
// initialization, whose order across files is not fixed.
std::unordered_map<std::int32_t, RemoteCall>& Registry() {
  static std::unordered_map<std::int32_t, RemoteCall> calls;
  return calls;
}

}  // namespace

const RemoteCall& RemoteCalls::Register(RemoteCall call) {
  // An existing entry is left untouched. References to map elements survive rehashing, so those
  // handed out earlier stay valid as more calls register.
  auto [entry, added] = Registry().try_emplace(call.hash, call);
  const RemoteCall& kept = entry->second;
  // Registering the same class, method and kind again is no clash and quietly yields the first
  // entry.
  if (!added && (kept.className != call.className || kept.methodName != call.methodName || kept.kind != call.kind))
    Log::Error("the remote call {}.{} has the hash {} of {}.{}: it is not registered", call.className,
               call.methodName, call.hash, kept.className, kept.methodName);
  return kept;
}

const RemoteCall* RemoteCalls::Find(std::int32_t hash) {
  auto found = Registry().find(hash);
  return found == Registry().end() ? nullptr : &found->second;
}

std::vector<const RemoteCall*> RemoteCalls::All() {
  std::vector<const RemoteCall*> calls;
  for (const auto& [hash, call] : Registry()) calls.push_back(&call);
  // The map's own order is unspecified; sorting by hash makes the result repeatable.
  std::sort(calls.begin(), calls.end(), [](const RemoteCall* a, const RemoteCall* b) { return a->hash < b->hash; });
  return calls;
}

void RemoteCalls::Receive(const RemoteCall& call, NetworkBehaviour& target, NetworkReader& arguments) {
  const World& world = target.world();
  // The side is checked before any argument is read, so a call on the wrong side leaves the reader
  // where it was.
  switch (call.kind) {
    case RemoteCallKind::Command:
      if (!NetworkServer::ActiveIn(world)) {
        Log::Error("Command " + call.methodName + " called on client.");
        return;
      }
      break;
    case RemoteCallKind::ClientRpc:
      if (!NetworkClient::ActiveIn(world)) {
        Log::Error("RPC " + call.methodName + " called on server.");
        return;
      }
      break;
    case RemoteCallKind::TargetRpc:
      if (!NetworkClient::ActiveIn(world)) {
        Log::Error("TargetRPC " + call.methodName + " called on server.");
        return;
      }
      break;
  }
  call.readAndRun(target, arguments);
}

NetworkBehaviour* RemoteCalls::FindTarget(const SpawnedObjects& spawned, std::uint32_t netId,
                                          std::int32_t componentIndex, std::string_view side) {
  NetworkIdentity* identity = spawned.Find(netId);
  if (!identity) {
    Log::Warning("{}: refused a call for network id {}: no such object", side, netId);
    return nullptr;
  }
  const auto& components = identity->behaviours();
  // The negative test must come first: cast to size_t, -1 would become a huge index. With three
  // components, 0 to 2 pass.
  if (componentIndex < 0 || static_cast<std::size_t>(componentIndex) >= components.size()) {
    Log::Warning("{}: refused a call for \"{}\": component index {} is outside 0..{}", side,
                 identity->sceneObject().name(), componentIndex, static_cast<int>(components.size()) - 1);
    return nullptr;
  }
  return components[static_cast<std::size_t>(componentIndex)];
}

}  // namespace engine
