#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/runtime/MemberName.h"

namespace engine {
class World;
}

namespace kv {

// The warnings of operations that belong to one side: a server-only operation
// called where no server runs logs
//   [Server] function 'System.Void Entity::Revive(System.Single)' called when server was not active
// and a client-only one the same with "[Client]" and "client". The signature is
// the result type, the declaring type, "::", the name and the parameter types,
// comma-separated without blanks, each in the runtime's full type name: the
// built-in types by their System names, the game's types by their registered
// names. It is built from the method's own C++ type and name, so it cannot drift
// from them.
namespace side_check_detail {

// The registered name of a game type; raises std::logic_error for a type that
// was never registered (a programming error the side-check tests catch).
std::string RegisteredTypeName(const std::type_info& type);

template <class T>
std::string RuntimeTypeName() {
  using U = std::remove_cv_t<std::remove_pointer_t<std::remove_cvref_t<T>>>;
  if constexpr (std::is_void_v<U>) return "System.Void";
  else if constexpr (std::is_same_v<U, bool>) return "System.Boolean";
  else if constexpr (std::is_same_v<U, std::int8_t>) return "System.SByte";
  else if constexpr (std::is_same_v<U, std::uint8_t>) return "System.Byte";
  else if constexpr (std::is_same_v<U, std::int16_t>) return "System.Int16";
  else if constexpr (std::is_same_v<U, std::uint16_t>) return "System.UInt16";
  else if constexpr (std::is_same_v<U, std::int32_t>) return "System.Int32";
  else if constexpr (std::is_same_v<U, std::uint32_t>) return "System.UInt32";
  else if constexpr (std::is_same_v<U, std::int64_t>) return "System.Int64";
  else if constexpr (std::is_same_v<U, std::uint64_t>) return "System.UInt64";
  else if constexpr (std::is_same_v<U, float>) return "System.Single";
  else if constexpr (std::is_same_v<U, double>) return "System.Double";
  else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, std::string_view>) return "System.String";
  else return RegisteredTypeName(typeid(U));
}

template <class Method>
struct MethodTraits;
template <class R, class C, class... P>
struct MethodTraits<R (C::*)(P...)> {
  using Class = C;
  static std::string Parameters() {
    std::string list;
    ((list += (list.empty() ? "" : ",") + RuntimeTypeName<P>()), ...);
    return list;
  }
  static std::string Result() { return RuntimeTypeName<R>(); }
};
template <class R, class C, class... P>
struct MethodTraits<R (C::*)(P...) const> : MethodTraits<R (C::*)(P...)> {};

bool ServerActive(const engine::World& world);
bool ClientActive(const engine::World& world);
void Warn(std::string_view side, std::string_view sideWord, const std::string& signature);

}  // namespace side_check_detail

// "System.Void Entity::Revive(System.Single)" for MethodSignature<&Entity::Revive>().
template <auto Method>
std::string MethodSignature() {
  using Traits = side_check_detail::MethodTraits<decltype(Method)>;
  return Traits::Result() + " " + side_check_detail::RuntimeTypeName<typename Traits::Class>() + "::" +
         std::string(engine::MemberNameOf<Method>.memberName) + "(" + Traits::Parameters() + ")";
}

// True where a server runs in the world; otherwise the server-only warning of the method is logged.
template <auto Method>
bool ServerOnly(const engine::World& world) {
  if (side_check_detail::ServerActive(world)) return true;
  side_check_detail::Warn("Server", "server", MethodSignature<Method>());
  return false;
}

// True where a client runs in the world; otherwise the client-only warning of the method is logged.
template <auto Method>
bool ClientOnly(const engine::World& world) {
  if (side_check_detail::ClientActive(world)) return true;
  side_check_detail::Warn("Client", "client", MethodSignature<Method>());
  return false;
}

}  // namespace kv
