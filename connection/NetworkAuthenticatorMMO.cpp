/*
 * Drives the client's side of the login: the engine's callbacks register the success handler, send
 * the login and finally accept the connection.
 */
#include "connection/NetworkAuthenticatorMMO.h"

#include "connection/LoginMsg.h"
#include "connection/LoginSuccessMsg.h"
#include "connection/NetworkManagerMMO.h"
#include "core/support/Utils.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/scene/World.h"
#include "net/NetworkClient.h"

namespace kv {

using engine::Log;

std::string NetworkAuthenticatorMMO::PasswordHash() const {
  // With the account in the salt, the same password gives different hashes under different
  // accounts.
  return Utils::PBKDF2Hash(loginPassword, passwordSalt + loginAccount);
}

void NetworkAuthenticatorMMO::OnStartClient() {
  // The success message arrives while the connection is still unaccepted, since accepting it is
  // this handler's work.
  world().Get<engine::NetworkClient>().RegisterHandler<LoginSuccessMsg>(
      [this](const LoginSuccessMsg& message) { OnClientLoginSuccess(message); }, false);
}

void NetworkAuthenticatorMMO::OnClientAuthenticate() {
  auto& client = world().Get<engine::NetworkClient>();
  LoginMsg login{loginTokenId, loginAccount, PasswordHash(), std::string(engine::Application::version())};
  // The identity token goes only to a server that the server list named.
  if (!login.idToken.empty() && !(manager && manager->ConnectsToListedServer())) {
    Log::Warning("the identity token is kept back: the server is not one the server list named");
    // An unset manager counts as an unlisted server too. Just the token is emptied; the login
    // still goes out.
    login.idToken.clear();
  }
  client.Send(login);
  Log::Info("login message was sent");
  if (NetworkManagerMMO* network = manager.get()) network->state = NetworkState::Handshake;
}

void NetworkAuthenticatorMMO::OnClientLoginSuccess(const LoginSuccessMsg&) {
  // The connection may already be gone, and then nothing is accepted.
  if (engine::NetworkConnection* connection = world().Get<engine::NetworkClient>().connection())
    ClientAccept(*connection);
}

}  // namespace kv
