/*
 * Brings up a client's services and screens, and looks after them once a frame. Start builds the
 * HTTPS client and the patcher, lends them to the world's PlatformServices as raw pointers, then
 * loads the game scene at once for a host or shows the patcher scene and leaves the change of
 * scene to the patcher's callback. Both ways go through LoadGame, which writes the command line's
 * settings into the network manager and login screen it finds in the scene. patcherScene_ is
 * filled while the patcher scene is up, and Check relies on that.
 */
#include "app/ClientRun.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "app/ClientScript.h"
#include "connection/NetworkAuthenticatorMMO.h"
#include "connection/NetworkManagerMMO.h"
#include "connection/UILogin.h"
#include "connection/UpdateInfoWindow.h"
#include "engine/assets/Resources.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "net/NetworkClient.h"
#include "net/tls/Certificates.h"
#include "services/PlatformServices.h"
#include "services/SynchronizationContext.h"
#include "services/http/CurlHttpClient.h"
#include "services/patcher/WebContentPatcher.h"

namespace kv {

using engine::Log;

namespace {

constexpr const char* kPatcherScene = "Scenes/Patcher";
constexpr const char* kGameScene = "Scenes/Game";
// Limits names derived by DefaultAccount; a name given with --account is passed on at its full
// length.
constexpr std::size_t kAccountLength = 16;

// The scene's objects, loaded into the world; none when there is no such scene.
std::vector<engine::Ref<engine::SceneObject>> Load(engine::World& world, const char* path) {
  const auto* scene = engine::Resources::Load<engine::Scene>(path);
  if (!scene) {
    Log::Error("client: no scene \"{}\" in {}", path, engine::Resources::root().string());
    return {};
  }
  const std::size_t before = world.objects().size();
  world.LoadScene(*scene);
  std::vector<engine::Ref<engine::SceneObject>> loaded;
  const auto objects = world.objects();
  // With 10 objects before the load and 14 after it, indices 10 to 13 are looked at. Objects with
  // a parent are left out, and a scene that adds no root object counts as a failed load for both
  // callers.
  for (std::size_t i = before; i < objects.size(); ++i)
    if (!objects[i]->transform().parent()) loaded.emplace_back(*objects[i]);
  return loaded;
}

}  // namespace

// Both arguments are kept by reference, so they must outlive this object.
ClientRun::ClientRun(const CommandLine& line, engine::TlsTransport& transport) : line_(line), transport_(transport) {}

// Defined here because the header only forward-declares the types that http_ and patcher_ own, and
// unique_ptr needs them complete to delete them.
ClientRun::~ClientRun() = default;

std::string ClientRun::DefaultAccount() {
  std::string name;
  // USER is asked only when the password database has no entry. The entry lies in storage that a
  // later lookup may overwrite, so the name is copied at once.
  if (const passwd* user = getpwuid(getuid()); user && user->pw_name) name = user->pw_name;
  else if (const char* variable = std::getenv("USER")) name = variable;
  std::string account;
  // Characters outside the set are dropped, not replaced, and do not count towards the length:
  // "first.last-7" becomes "firstlast7".
  for (char c : name)
    if (account.size() < kAccountLength && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
      account += c;
  return account.empty() ? "player" : account;
}

std::string ClientRun::UpdateUrl(const std::string& serverList) {
  const std::size_t host = serverList.find("://");
  // The search starts 3 characters on, past "://", so the scheme's own slashes are not taken for
  // the path. For host:7780/a/b.json behind the scheme the cut falls before "/a"; without a path,
  // or without a scheme, the whole text is kept.
  const std::size_t path = host == std::string::npos ? std::string::npos : serverList.find('/', host + 3);
  return serverList.substr(0, path) + "/patcher/update.json";
}

bool ClientRun::Start(engine::World& world) {
  const engine::TlsSettings& tls = transport_.settings();
  const std::filesystem::path trusted = tls.trustedCertificatesFile.empty()
                                            ? engine::Certificates::AuthorityFile(tls.dataFolder)
                                            : tls.trustedCertificatesFile;
  // Must come before the patcher, which is built on this client.
  http_ = std::make_unique<engine::CurlHttpClient>(world.Get<engine::SynchronizationContext>().poster(), trusted);
  patcher_ = std::make_unique<engine::WebContentPatcher>(
      *http_, engine::WebContentPatcher::Settings{UpdateUrl(line_.serverList), tls.dataFolder / "overlay"},
      [this, &world] { LoadGame(world); });
  auto& services = world.Get<engine::PlatformServices>();
  services.http = http_.get();
  services.patcher = patcher_.get();
  services.notifications = &notifications_;
  // A host skips the patcher scene, but its services are already in place for the game scene's
  // screens.
  if (line_.mode == RunMode::Host) return LoadGame(world);
  patcherScene_ = Load(world, kPatcherScene);
  return !patcherScene_.empty();
}

bool ClientRun::LoadGame(engine::World& world) {
  // Taken down before the game scene loads. A reference may have gone empty in the meantime, so
  // each is tested, and clearing the list tells Check that the patcher screens are gone.
  for (const auto& object : patcherScene_)
    if (object) world.Destroy(*object);
  patcherScene_.clear();
  if (Load(world, kGameScene).empty()) return false;
  auto* manager = world.FindObjectOfType<NetworkManagerMMO>(true);
  auto* login = world.FindObjectOfType<UILogin>(true);
  if (!manager || !login || !manager->authenticator()) {
    Log::Error("client: the scene \"{}\" has no network manager, authenticator or login screen", kGameScene);
    return false;
  }
  manager->transport(&transport_);
  manager->networkPort = line_.port;  // for servers of the list that name no port
  // A host's list is its own web host's.
  login->serverListUrl = line_.mode == RunMode::Host ? "https://127.0.0.1:" + std::to_string(line_.webPort) +
                                                           "/kesdrin/serverKesdrin.json"
                                                     : line_.serverList;
  // With another kind of authenticator the account and password are left unset and the scene still
  // loads.
  if (auto* auth = dynamic_cast<NetworkAuthenticatorMMO*>(manager->authenticator())) {
    auth->loginAccount = line_.account.empty() ? DefaultAccount() : line_.account;
    auth->loginPassword = line_.password;
    if (line_.password.empty())
      Log::Warning("client: no --password: the account {} signs in with the empty password", auth->loginAccount);
  }
  // Added to the login's own object because ClientScript::SignIn looks for UILogin among the
  // components beside it.
  if (line_.autoLogin || !line_.createCharacter.empty() || !line_.playCharacter.empty())
    login->sceneObject().AddComponent<ClientScript>(line_);
  return true;
}

void ClientRun::Check(engine::World& world) {
  if (line_.acceptUpdate && !patcherScene_.empty())
    if (auto* offer = world.FindObjectOfType<UpdateInfoWindow>(); offer && offer->isActiveAndEnabled()) {
      Log::Info("client: taking the update");
      offer->OnOKClick();
    }
  const auto* client = world.Find<engine::NetworkClient>();
  const bool connected = client && client->isConnected();
  // Compared with the last frame's state, so a lasting connection is logged once. wasConnected_
  // starts false, which keeps the frames before the first connection quiet.
  if (connected != wasConnected_)
    Log::Info(connected ? "client: connected to the server" : "client: the connection to the server is closed");
  wasConnected_ = connected;
}

}  // namespace kv
