#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "net/NetworkMessage.h"

namespace engine {

class NetworkConnection;
class SpawnedObjects;

// The message handlers of one side (a server or a client), by message id. A
// message is decoded whole before its handler runs; one that does not decode, or
// that needs an authenticated connection and comes on one that is not, is refused
// with a log line and changes nothing.
class MessageHandlers {
 public:
  explicit MessageHandlers(std::string side) : side_(std::move(side)) {}

  // The handler takes (NetworkConnection&, const T&) or (const T&). Registering a
  // message again replaces its handler with a warning; two message types whose ids
  // collide raise std::logic_error.
  template <NetworkMessage T, class Handler>
  void Register(Handler handler, bool requireAuthentication = true) {
    Add(MessageId<T>, T::messageName, requireAuthentication, Wrap<T>(std::move(handler)), true);
  }
  // The same, without the warning: for the layer's own defaults, which the game replaces.
  template <NetworkMessage T, class Handler>
  void Replace(Handler handler, bool requireAuthentication = true) {
    Add(MessageId<T>, T::messageName, requireAuthentication, Wrap<T>(std::move(handler)), false);
  }
  template <NetworkMessage T>
  void Unregister() {
    entries_.erase(MessageId<T>);
  }
  // Marks a message as an admission: dear enough that a server spends only so
  // much of a frame on them (see AdmissionQueue), whatever handler it has.
  template <NetworkMessage T>
  void CountAsAdmission(bool admission = true) {
    if (admission) admissions_.insert(MessageId<T>);
    else admissions_.erase(MessageId<T>);
  }
  // Whether the message is an admission that its handler would take from the connection.
  bool IsAdmission(const NetworkConnection& from, std::span<const std::uint8_t> message) const;

  // Handles one message (its id, then its fields) that came on the connection.
  // False when it was refused.
  bool Handle(NetworkConnection& from, std::span<const std::uint8_t> message, const SpawnedObjects* spawned) const;

 private:
  using Invoker = std::function<void(NetworkConnection&, NetworkReader&)>;
  struct Entry {
    std::string_view name;
    bool requireAuthentication;
    Invoker invoke;
  };

  template <NetworkMessage T, class Handler>
  static Invoker Wrap(Handler handler) {
    return [handler = std::move(handler)](NetworkConnection& from, NetworkReader& reader) mutable {
      const T message = ReadMessageFields<T>(reader);
      if constexpr (std::is_invocable_v<Handler&, NetworkConnection&, const T&>) handler(from, message);
      else handler(message);
    };
  }
  void Add(std::uint16_t id, std::string_view name, bool requireAuthentication, Invoker invoke, bool warnOnReplace);

  std::string side_;
  std::unordered_map<std::uint16_t, Entry> entries_;
  std::unordered_set<std::uint16_t> admissions_;
};

}  // namespace engine
