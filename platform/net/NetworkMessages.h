#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "net/Guid.h"
#include "net/NetworkMessage.h"

// The layer's own messages. Payloads are views into the bytes they were read from
// (or are being written from): valid while the handler runs.
namespace engine {

// Client to server: the client can take the objects it observes.
struct ReadyMessage {
  static constexpr std::string_view messageName = "ReadyMessage";
};

// Server to client: the client no longer receives objects.
struct NotReadyMessage {
  static constexpr std::string_view messageName = "NotReadyMessage";
};

// Client to server: asks the server for the player object.
struct AddPlayerMessage {
  static constexpr std::string_view messageName = "AddPlayerMessage";
};

// Server to client: a scene change.
struct SceneMessage {
  static constexpr std::string_view messageName = "SceneMessage";
  std::string sceneName;
  std::uint8_t sceneOperation = 0;
  bool customHandling = false;
  NETWORK_FIELDS(sceneName, sceneOperation, customHandling)
};

// Client to server: a command on one component of an object.
struct CommandMessage {
  static constexpr std::string_view messageName = "CommandMessage";
  std::uint32_t netId = 0;
  std::int32_t componentIndex = 0;
  std::int32_t functionHash = 0;
  std::span<const std::uint8_t> payload;
  NETWORK_FIELDS(netId, componentIndex, functionHash, payload)
};

// Server to client: a call on every observer, or on the owner alone.
struct RpcMessage {
  static constexpr std::string_view messageName = "RpcMessage";
  std::uint32_t netId = 0;
  std::int32_t componentIndex = 0;
  std::int32_t functionHash = 0;
  std::span<const std::uint8_t> payload;
  NETWORK_FIELDS(netId, componentIndex, functionHash, payload)
};

// Server to client: an object to create (or, on a host, to start) with its
// initial state.
struct SpawnMessage {
  static constexpr std::string_view messageName = "SpawnMessage";
  std::uint32_t netId = 0;
  bool isLocalPlayer = false;
  bool isOwner = false;
  std::uint64_t sceneId = 0;
  Guid assetId;
  Vector3 position;
  Quaternion rotation;
  Vector3 scale = Vector3::one();
  std::span<const std::uint8_t> payload;
  NETWORK_FIELDS(netId, isLocalPlayer, isOwner, sceneId, assetId, position, rotation, scale, payload)
};

// Server to client: the initial objects follow, and have all arrived.
struct ObjectSpawnStartedMessage {
  static constexpr std::string_view messageName = "ObjectSpawnStartedMessage";
};
struct ObjectSpawnFinishedMessage {
  static constexpr std::string_view messageName = "ObjectSpawnFinishedMessage";
};

// Server to client: the object is gone for good, or only from this client's view.
struct ObjectDestroyMessage {
  static constexpr std::string_view messageName = "ObjectDestroyMessage";
  std::uint32_t netId = 0;
  NETWORK_FIELDS(netId)
};
struct ObjectHideMessage {
  static constexpr std::string_view messageName = "ObjectHideMessage";
  std::uint32_t netId = 0;
  NETWORK_FIELDS(netId)
};

// Server to client: the changed state of an object's components.
struct EntityStateMessage {
  static constexpr std::string_view messageName = "EntityStateMessage";
  std::uint32_t netId = 0;
  std::span<const std::uint8_t> payload;
  NETWORK_FIELDS(netId, payload)
};

// Client to server and back: the round trip that sets the client's network time.
struct NetworkPingMessage {
  static constexpr std::string_view messageName = "NetworkPingMessage";
  double clientTime = 0;
  NETWORK_FIELDS(clientTime)
};
struct NetworkPongMessage {
  static constexpr std::string_view messageName = "NetworkPongMessage";
  double clientTime = 0;
  double serverTime = 0;
  NETWORK_FIELDS(clientTime, serverTime)
};

}  // namespace engine
