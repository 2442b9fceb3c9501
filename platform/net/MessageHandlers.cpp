/*
 * Keeps a table from 16-bit message id to handler and runs incoming messages through it. Handle
 * reads the id, finds the entry, checks authentication and calls the wrapped handler, which
 * decodes the fields from where the id ended. IsAdmission makes the same checks beforehand,
 * without running or logging anything.
 */
#include "net/MessageHandlers.h"

#include <exception>
#include <stdexcept>

#include "engine/runtime/Log.h"
#include "net/NetworkConnection.h"

namespace engine {

void MessageHandlers::Add(std::uint16_t id, std::string_view name, bool requireAuthentication, Invoker invoke,
                          bool warnOnReplace) {
  auto found = entries_.find(id);
  if (found != entries_.end()) {
    // The same id under the same name is a replacement. Under another name it is a clash, thrown
    // before the table changes, so the first handler stays.
    if (found->second.name != name)
      throw std::logic_error("the message ids of " + std::string(found->second.name) + " and " + std::string(name) +
                             " collide");
    if (warnOnReplace) Log::Warning("{}: replacing the handler of {}", side_, name);
  }
  entries_.insert_or_assign(id, Entry{name, requireAuthentication, std::move(invoke)});
}

bool MessageHandlers::IsAdmission(const NetworkConnection& from, std::span<const std::uint8_t> message) const {
  if (admissions_.empty() || message.size() < 2) return false;
  // Read through a temporary reader, so the message is left whole and Handle can start again at
  // its id.
  const std::uint16_t id = NetworkReader(message).ReadUInt16();
  // What is refused anyway waits for nothing.
  auto found = entries_.find(id);
  return admissions_.contains(id) && found != entries_.end() &&
         (!found->second.requireAuthentication || from.isAuthenticated());
}

bool MessageHandlers::Handle(NetworkConnection& from, std::span<const std::uint8_t> message,
                             const SpawnedObjects* spawned) const {
  NetworkReader reader(message, spawned);
  if (reader.remaining() < 2) {
    Log::Error("{}: refused a message of {} bytes from connection {}: too short for an id", side_, message.size(),
               from.connectionId());
    return false;
  }
  const std::uint16_t id = reader.ReadUInt16();
  auto found = entries_.find(id);
  if (found == entries_.end()) {
    Log::Warning("{}: refused message id {:#06x} from connection {}: no handler", side_, id, from.connectionId());
    return false;
  }
  const Entry& entry = found->second;
  if (entry.requireAuthentication && !from.isAuthenticated()) {
    Log::Warning("{}: refused {} from connection {}: it needs an authenticated connection", side_, entry.name,
                 from.connectionId());
    return false;
  }
  // Decoding and the handler's own work both run in here, so a standard exception from either ends
  // as a log line and false instead of leaving this call.
  try {
    entry.invoke(from, reader);
    return true;
  } catch (const EndOfDataError& error) {
    Log::Error("{}: refused {} from connection {}: {}", side_, entry.name, from.connectionId(), error.what());
  } catch (const std::exception& error) {
    Log::Error("{}: handling {} from connection {} failed: {}", side_, entry.name, from.connectionId(), error.what());
  }
  return false;
}

}  // namespace engine
