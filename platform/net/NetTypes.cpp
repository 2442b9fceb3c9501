#include "platform/net/NetTypes.h"

#include "platform/engine/EngineTypes.h"
#include "platform/engine/Reflection.h"
#include "platform/net/NetworkAuthenticator.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/NetworkIdentity.h"
#include "platform/net/NetworkManager.h"
#include "platform/net/NetworkStartPosition.h"

namespace engine {

void RegisterNetTypes() {
  RegisterEngineTypes();
  Types::Register<NetworkIdentity, Component>("NetworkIdentity");
  Types::Register<NetworkBehaviour, Component>("NetworkBehaviour");
  Types::Register<NetworkAuthenticator, Component>("NetworkAuthenticator");
  Types::Register<NetworkManager, Component>("NetworkManager");
  Types::Register<NetworkStartPosition, Component>("NetworkStartPosition");
}

}  // namespace engine
