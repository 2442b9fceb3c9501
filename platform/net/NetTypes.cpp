/*
 * Puts the networking components into the type registry under their names, each with Component as
 * its base, once the engine's own types are there.
 */
#include "net/NetTypes.h"

#include "engine/EngineTypes.h"
#include "engine/assets/Reflection.h"
#include "net/NetworkAuthenticator.h"
#include "net/NetworkBehaviour.h"
#include "net/NetworkIdentity.h"
#include "net/NetworkManager.h"
#include "net/NetworkStartPosition.h"

namespace engine {

void RegisterNetTypes() {
  // Comes first, since the entries below name Component as their base.
  RegisterEngineTypes();
  Types::Register<NetworkIdentity, Component>("NetworkIdentity");
  Types::Register<NetworkBehaviour, Component>("NetworkBehaviour");
  Types::Register<NetworkAuthenticator, Component>("NetworkAuthenticator");
  Types::Register<NetworkManager, Component>("NetworkManager");
  Types::Register<NetworkStartPosition, Component>("NetworkStartPosition");
}

}  // namespace engine
