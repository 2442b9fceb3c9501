/*
 * Does the non-template work behind the side checks: tells whether a server or client is active in
 * a world, names registered types for signatures and logs the warning.
 */
#include "core/support/SideCheck.h"

#include <stdexcept>

#include "engine/runtime/Log.h"
#include "engine/assets/Reflection.h"
#include "net/NetworkClient.h"
#include "net/NetworkServer.h"

namespace kv::side_check_detail {

std::string RegisteredTypeName(const std::type_info& type) {
  const engine::TypeInfo* info = engine::Types::Find(std::type_index(type));
  // ServerOnly and ClientOnly build the signature after their check has failed, so there an
  // unregistered type throws in place of the warning.
  if (!info) throw std::logic_error(std::string("a side-checked signature names an unregistered type: ") + type.name());
  return info->name;
}

bool ServerActive(const engine::World& world) { return engine::NetworkServer::ActiveIn(world); }
bool ClientActive(const engine::World& world) { return engine::NetworkClient::ActiveIn(world); }

void Warn(std::string_view side, std::string_view sideWord, const std::string& signature) {
  engine::Log::Warning("[" + std::string(side) + "] function '" + signature + "' called when " + std::string(sideWord) +
                       " was not active");
}

}  // namespace kv::side_check_detail
