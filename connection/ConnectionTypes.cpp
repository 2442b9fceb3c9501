#include "connection/ConnectionTypes.h"

#include "connection/NetworkAuthenticatorMMO.h"
#include "connection/NetworkManagerMMO.h"
#include "connection/NetworkStartPositionForClass.h"
#include "engine/assets/Reflection.h"

namespace kv {

void RegisterConnectionTypes() {
  using engine::Types;
  Types::Register<NetworkManagerMMO, engine::NetworkManager>("NetworkManagerMMO");
  Types::Register<NetworkAuthenticatorMMO, engine::NetworkAuthenticator>("NetworkAuthenticatorMMO");
  Types::Register<NetworkStartPositionForClass, engine::NetworkStartPosition>("NetworkStartPositionForClass");
}

}  // namespace kv
