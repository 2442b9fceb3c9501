/*
 * Takes the player from start-up to a connection. Start shows the waiting view and fetches the
 * server list; OnServerList fills the manager's list, settles the chosen server and opens the main
 * view. Update then keeps buttons, rows and status in step with the manager's state. OnLogin
 * copies the chosen address into the manager and connects directly, or on phones goes through
 * AppleRoad or GoogleRoad and then RequestToken, which leaves a token in the authenticator before
 * connecting. Replies to these requests come later, so they pass through WhileAlive.
 */
#include "connection/UILogin.h"

#include <nlohmann/json.hpp>

#include "connection/NetworkAuthenticatorMMO.h"
#include "connection/NetworkManagerMMO.h"
#include "connection/UIPub.h"
#include "connection/UIServerLabel.h"
#include "core/support/Utils.h"
#include "engine/assets/Fields.h"
#include "engine/assets/Resources.h"
#include "engine/presentation/AudioSource.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Preferences.h"
#include "engine/runtime/SafeFile.h"
#include "engine/runtime/UserFolders.h"
#include "engine/scene/World.h"
#include "hud/UISettings.h"
#include "hud/common/UIUtils.h"
#include "services/PlatformServices.h"
#include "services/http/HttpClient.h"
#include "services/http/PngHeader.h"
#include "services/signin/AppleSignIn.h"
#include "services/signin/FirebaseAuth.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Text.h"

namespace kv {

using engine::Log;
using engine::RuntimePlatform;

namespace {

// The provider id by which Firebase knows a Google credential.
constexpr const char* kGoogleProvider = "google.com";

// A continuation that runs only while the screen still exists.
template <class Body>
auto WhileAlive(UILogin& screen, Body body) {
  // The Ref is tested before the body runs, which is what lets the bodies capture a plain this.
  // The generic parameters let one wrapper serve HTTP replies, task outcomes and Apple credentials
  // alike.
  return [screen = engine::Ref<UILogin>(screen), body = std::move(body)](const auto&... outcome) {
    if (screen) body(outcome...);
  };
}

// Called each frame from Update, so an object already in the wanted state is left alone.
void SetActive(engine::SceneObject* object, bool active) {
  if (object && object->activeSelf() != active) object->SetActive(active);
}

// The last segment of an address, for the log.
std::string DocumentName(const std::string& url) {
  // "a/b/list.json" gives "list.json"; a text without a slash comes back whole, and one that ends
  // in a slash gives an empty name.
  const std::size_t slash = url.rfind('/');
  return slash == std::string::npos ? url : url.substr(slash + 1);
}

// A missing key and a value of another type both give an empty string, so the callers need one
// test for an unusable entry.
std::string TextOf(const nlohmann::json& object, const char* key) {
  auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

bool IsMobile() {
  const RuntimePlatform platform = engine::Application::platform();
  return platform == RuntimePlatform::Android || platform == RuntimePlatform::IPhonePlayer;
}

}  // namespace

// The label's text is the selection itself, with no field beside it; without the label no listed
// server can be chosen.
std::string UILogin::selectedServer() const { return selectServerText ? selectServerText->text : std::string(); }

void UILogin::SelectServer(const std::string& name) {
  if (ui::Text* label = selectServerText.get(); label && label->text != name) label->text = name;
}

void UILogin::SetStatus(const std::string& text) const {
  if (ui::Text* label = statusText.get(); label && label->text != text) label->text = text;
}

void UILogin::Awake() {
  // Only kept here; GoogleRoad hands it to the sign-in service before each use.
  configuration = {googleWebClientId, false, true, true};
  engine::FirebaseAuth* firebase = world().Get<engine::PlatformServices>().firebaseAuth;
  if (!firebase) return;
  firebase->CheckAndFixDependencies(
      WhileAlive(*this, [this, firebase](const engine::TaskOutcome<engine::FirebaseAuth::DependencyStatus>& outcome) {
        // authFirebase is set only once the check succeeds. A null one later means that the
        // service is absent, unusable or still being checked, and the sign-in steps stop on it.
        if (outcome.succeeded() && outcome.result.available) authFirebase = firebase;
        else SetStatus("Could not resolve all Firebase dependencies: " + (outcome.succeeded() ? outcome.result.name : outcome.error));
      }));
}

void UILogin::Start() {
  SetActive(fetchingServer.get(), true);
  SetActive(mainCanvas.get(), false);
  SetStatus("");
  ReadPreferences();
  // The stored server goes into the label before the download, so that OnServerList can keep it if
  // the list still offers it.
  if (world().preferences().HasKey("LastServer")) SelectServer(world().preferences().GetString("LastServer"));
  if (!IsMobile()) {
    SetActive(serverPanel.get(), true);
    // A Linux server has nobody to press the button, so it starts serving here, unless the network
    // is already active.
    if (engine::Application::platform() == RuntimePlatform::LinuxServer && manager && !manager->isNetworkActive())
      manager->StartServer();
  }
  DownloadServerList();
  if (engine::Application::platform() == RuntimePlatform::IPhonePlayer)
    if (const auto& makeApple = world().Get<engine::PlatformServices>().appleSignIn) {
      appleManager_ = makeApple();
      // An unsupported device drops the object again, so AppleRoad has a single null test for "not
      // available".
      if (appleManager_ && !appleManager_->IsSupported()) appleManager_.reset();
    }
}

void UILogin::ReadPreferences() {
  const engine::Preferences& stored = world().preferences();
  if (stored.GetInt("HasAlreadyRateKvr", 0) == 1) hasRateApp = true;
  // The second argument stands for a key that was never stored: the displays and the auto attack
  // start on, the fixed joystick off. These settings are static and so shared by the whole
  // program.
  UISettings::showMonsterName = stored.GetInt("ShowMonsterName", 1) != 0;
  UISettings::showMonsterLevel = stored.GetInt("ShowMonsterLevel", 1) != 0;
  UISettings::showMonsterBuff = stored.GetInt("ShowMonsterBuff", 1) != 0;
  UISettings::showPlayerBuff = stored.GetInt("ShowPlayerBuff", 1) != 0;
  UISettings::showMap = stored.GetInt("ShowMap", 1) != 0;
  UISettings::showAutoAttack = stored.GetInt("AutoAttack", 1) != 0;
  UISettings::fixJoystick = stored.GetInt("FixJoystick", 0) != 0;
}

// Also the retry button's action, so it first brings back the waiting view and clears the error
// that a failure left.
void UILogin::DownloadServerList() {
  SetActive(fetchingServer.get(), true);
  SetActive(mainCanvas.get(), false);
  if (ui::Button* retry = retryButton.get()) SetActive(&retry->sceneObject(), false);
  if (ui::Text* error = errorText.get()) error->text.clear();
  engine::HttpClient* http = world().Get<engine::PlatformServices>().http;
  // Raised before the early failure below, which lowers it again. While it is up, Update leaves
  // the server rows alone.
  fetching_ = true;
  if (!http || serverListUrl.empty()) {
    ShowListFailure(http ? "no server list address" : "no HTTP client");
    return;
  }
  // The reply is limited to kMaxListBytes and 20 seconds; success and failure both arrive in
  // OnServerList.
  http->Get({serverListUrl, kMaxListBytes, std::chrono::seconds(20), {}},
            WhileAlive(*this, [this](const engine::HttpResponse& response) { OnServerList(response); }));
}

// Common end of each failed fetch: both views are hidden, leaving the error text and the retry
// button, which starts DownloadServerList over.
void UILogin::ShowListFailure(const std::string& error) {
  fetching_ = false;
  Log::Error("{}: Error: {}", DocumentName(serverListUrl), error);
  if (ui::Text* label = errorText.get()) label->text = "Error: " + error;
  SetActive(fetchingServer.get(), false);
  SetActive(mainCanvas.get(), false);
  if (ui::Button* retry = retryButton.get()) {
    SetActive(&retry->sceneObject(), true);
    UIUtils::BindClick(retry, [this] { DownloadServerList(); });
  }
}

void UILogin::OnServerList(const engine::HttpResponse& response) {
  // Lowered first, so that no way out of this method leaves the rows blocked.
  fetching_ = false;
  // An error page is no server list, whatever it holds.
  if (!response.ok()) {
    ShowListFailure(response.error());
    return;
  }
  // The false turns exceptions off: broken JSON gives a discarded value, which fails the is_object
  // test below instead of throwing.
  const nlohmann::json document = nlohmann::json::parse(response.body, nullptr, false);
  if (!document.is_object() || !document.contains("server") || !document["server"].is_array()) {
    Log::Error("Problem receipt {}", sceneObject().name());
    ShowListFailure("the server list cannot be read");
    return;
  }
  if (!manager) return;
  auto& servers = manager->serverList;
  // The manager's own list is refilled in place, so a second download replaces the entries and
  // does not add to them.
  servers.clear();
  for (const nlohmann::json& entry : document["server"]) {
    // An entry that is no object gets an empty name, which makes it unnamed below and keeps its
    // port from being looked up.
    NetworkManagerMMO::ServerInfo server{entry.is_object() ? TextOf(entry, "name") : "",
                                         entry.is_object() ? TextOf(entry, "ip") : ""};
    std::string host;
    std::uint16_t port = 0;
    // Port starts at 0 to mark an address that brings none, and the entry's own port is considered
    // only then.
    const bool named = !server.name.empty() && NetworkManagerMMO::SplitAddress(server.ip, host, port);
    // A port of its own, when the entry gives one and its address does not.
    if (named && port == 0 && entry.contains("port") && entry["port"].is_number_unsigned() &&
        entry["port"].get<std::uint64_t>() >= 1 && entry["port"].get<std::uint64_t>() <= 65535) {
      // The number was compared in 64 bits, so 70000 is refused; cut to 16 bits first it would
      // have passed as 4464.
      const std::string portText = std::to_string(entry["port"].get<std::uint64_t>());
      // A colon in the host means an IPv6 address, which needs brackets to keep the port apart:
      // "::1" with 7777 becomes "[::1]:7777", while "play" becomes "play:7777".
      server.ip = host.find(':') == std::string::npos ? host + ":" + portText : "[" + host + "]:" + portText;
    }
    if (!named) {
      Log::Warning("{}: a server without a name or an address is left out", DocumentName(serverListUrl));
      continue;
    }
    // Tested after the name and address, so entries left out do not use up the limit.
    if (servers.size() == kMaxServers) break;
    servers.push_back(std::move(server));
  }
  const std::string chosen = selectedServer();
  // A choice the list still offers is kept. Otherwise the first server takes its place, or an
  // empty name when the list is empty, which disables the login button.
  if (std::none_of(servers.begin(), servers.end(), [&](const auto& s) { return s.name == chosen; }))
    SelectServer(servers.empty() ? std::string() : servers.front().name);
  // The main view opens before the pictures are asked for, so a slow or failed picture does not
  // hold up the login.
  SetActive(fetchingServer.get(), false);
  SetActive(mainCanvas.get(), true);
  if (!document.contains("pub") || !document["pub"].is_array()) return;
  std::size_t started = 0;
  for (const nlohmann::json& entry : document["pub"]) {
    const std::string link = entry.is_object() ? TextOf(entry, "link") : "";
    if (link.empty()) continue;
    // Only entries with a link are counted. Were the limit 2, the third link would find the
    // counter at 2 and end the loop.
    if (started++ == kMaxPublicity) break;
    DownloadPublicity(link);
  }
}

void UILogin::DownloadPublicity(const std::string& link) {
  engine::HttpClient* http = world().Get<engine::PlatformServices>().http;
  if (!http) return;
  // The link is captured by value, because the caller's string is gone by the time the reply
  // comes.
  http->Get({link, kMaxPictureBytes, std::chrono::seconds(30), {}},
            WhileAlive(*this, [this, link](const engine::HttpResponse& response) { OnPublicity(link, response); }));
}

void UILogin::OnPublicity(const std::string& link, const engine::HttpResponse& response) {
  if (!response.ok()) {
    Log::Error("{}: {}", DocumentName(link), response.error());
    return;
  }
  // The header and the size are checked before anything is written to disk; a refused picture is
  // only logged, and the login goes on.
  if (!engine::PngHeader::Read(response.body, kMaxPictureSide)) {
    Log::Error("{}: not a PNG picture of at most {} pixels a side", DocumentName(link), kMaxPictureSide);
    return;
  }
  // Kept under its digest: the address names no file here.
  const std::filesystem::path folder =
      publicityFolder.empty() ? engine::UserFolders::Data() / "publicity" : std::filesystem::path(publicityFolder);
  // The same picture downloaded again gets the same digest and so the same file name, and does not
  // pile up copies.
  const std::filesystem::path file = folder / (Utils::GenerateSHA256NonceFromRawNonce(response.body) + ".png");
  std::error_code made;
  // With an error code passed, a failure here does not throw; a folder that could not be made
  // shows up as a failed write below.
  std::filesystem::create_directories(folder, made);
  std::string problem;
  if (!engine::SafeFile::Write(file, response.body, 0644, problem)) {
    Log::Error("{}: cannot keep the picture: {}", DocumentName(link), problem);
    return;
  }
  auto* publicity = world().FindObjectOfType<UIPub>(true);
  if (!publicity) return;
  auto picture = std::make_unique<engine::Sprite>();
  // The file is set while the sprite is still owned here; the next line moves the ownership to the
  // view.
  engine::Resources::SetFile(*picture, file.string());
  publicity->SetPicture(std::move(picture));
  // Shown at once only when a local player exists; before that the picture is just handed over.
  if (NetworkManagerMMO::LocalPlayer(world())) publicity->Show();
}

void UILogin::Update() {
  PlayMusic();
  NetworkManagerMMO* network = manager.get();
  // The login panel gives way in the lobby and in the world. In the other states the status
  // changes only while connecting or in the handshake, so an error text from a sign-in stays
  // readable.
  if (network && (network->state == NetworkState::Lobby || network->state == NetworkState::World)) {
    SetActive(panel.get(), false);
  } else if (network) {
    SetActive(panel.get(), true);
    if (network->IsConnecting()) SetStatus("Connecting...");
    else if (network->state == NetworkState::Handshake) SetStatus("Handshake...");
    UpdateButtons();
    // Until the list comes, the default one would overwrite the stored choice.
    if (!fetching_) UpdateServerRows();
  }
  // The Apple sign-in gets its turn each frame in any network state, even without a manager.
  if (appleManager_) appleManager_->Update();
}

void UILogin::PlayMusic() {
  engine::AudioSource* source = audioSource.get();
  if (!source) return;
  const engine::AudioClip* wanted = NetworkManagerMMO::LocalPlayer(world()) ? audioIngame : audioLoadingPage;
  // The clip is compared first, as playing it again each frame would keep restarting the music.
  // When the wanted clip is not set, the current one plays on.
  if (!wanted || source->clip == wanted) return;
  source->clip = wanted;
  source->loop = true;
  source->Play();
}

// Needs a manager, which Update has tested. The handlers test it again, since they run at a later
// click.
void UILogin::UpdateButtons() {
  NetworkManagerMMO& network = *manager;
  const bool active = network.isNetworkActive();
  const std::string chosen = selectedServer();
  // Login needs a name that is in the list, so an empty or outdated choice leaves the button
  // disabled.
  const bool listed = std::any_of(network.serverList.begin(), network.serverList.end(),
                                  [&](const auto& server) { return server.name == chosen; });
  if (ui::Button* login = loginButton.get()) login->interactable = !active && listed;
  // A browser build cannot accept incoming connections, so hosting and serving are off there.
  const bool canServe = !active && engine::Application::platform() != RuntimePlatform::WebGLPlayer;
  if (ui::Button* host = hostButton.get()) host->interactable = canServe;
  if (ui::Button* dedicated = dedicatedButton.get()) dedicated->interactable = canServe;
  // The cancel button exists for the player only during an attempt to connect.
  if (ui::Button* cancel = cancelButton.get()) SetActive(&cancel->sceneObject(), network.IsConnecting());
  UIUtils::BindClick(loginButton.get(), [this] { OnLogin(); });
  UIUtils::BindClick(hostButton.get(), [this] {
    if (manager) manager->StartHost();
  });
  UIUtils::BindClick(cancelButton.get(), [this] {
    if (manager) manager->StopClient();
  });
  UIUtils::BindClick(dedicatedButton.get(), [this] {
    if (manager) manager->StartServer();
  });
  UIUtils::BindClick(quitButton.get(), [] { NetworkManagerMMO::Quit(); });
}

// Needs a manager, like UpdateButtons, and runs each frame once the fetch is over.
void UILogin::UpdateServerRows() {
  const auto& servers = manager->serverList;
  ui::Button* choice = serverChoice.get();
  // With fewer than two servers there is nothing to choose: the choice button is hidden, and a
  // single server is selected without a click.
  if (servers.size() < 2) {
    if (choice) SetActive(&choice->sceneObject(), false);
    if (servers.size() == 1) SelectServer(servers.front().name);
    return;
  }
  if (choice) SetActive(&choice->sceneObject(), true);
  engine::Transform* content = contentServerList.get();
  if (!labelServer || !content) return;
  // The rows are matched to the number of servers first, because the loop takes child i for server
  // i.
  UIUtils::BalancePrefabs(*labelServer, static_cast<int>(servers.size()), *content);
  for (std::size_t i = 0; i < servers.size(); ++i) {
    auto* row = content->GetChild(static_cast<int>(i)).sceneObject().GetComponent<UIServerLabel>();
    if (!row) continue;
    if (ui::Text* label = row->nameServer.get(); label && label->text != servers[i].name) label->text = servers[i].name;
    row->ip = servers[i].ip;
    // The name is copied into the handler, since a later download clears the list and a reference
    // into it would dangle.
    UIUtils::BindClick(row->button.get(), [this, name = servers[i].name] {
      SelectServer(name);
      // The parent of the rows' container is the open list, so switching it off closes the list
      // after a choice.
      if (engine::Transform* list = contentServerList ? contentServerList->parent() : nullptr)
        list->sceneObject().SetActive(false);
      // Stored at the click, without waiting for OnDestroy.
      world().preferences().SetString("LastServer", name);
    });
  }
}

// Looks the name up again at the click and does nothing when the list no longer has it.
void UILogin::OnLogin() {
  if (!manager) return;
  const std::string chosen = selectedServer();
  const auto& servers = manager->serverList;
  auto server = std::find_if(servers.begin(), servers.end(), [&](const auto& s) { return s.name == chosen; });
  if (server == servers.end()) return;
  Log::Info("Connect to server {}", server->ip);
  std::string host;
  std::uint16_t port = manager->networkPort;
  // The manager's address and port change only after the split succeeds, so an unreadable address
  // leaves the former target in place.
  if (!NetworkManagerMMO::SplitAddress(server->ip, host, port)) return;
  manager->networkAddress = host;
  manager->networkPort = port;
  const RuntimePlatform platform = engine::Application::platform();
  if (platform == RuntimePlatform::IPhonePlayer) AppleRoad();
  else if (platform == RuntimePlatform::Android) GoogleRoad();
  else StartClient();
}

void UILogin::GoogleRoad() {
  engine::GoogleSignIn* google = world().Get<engine::PlatformServices>().googleSignIn;
  if (!google) {
    SetStatus("Google Sign-In is not available");
    return;
  }
  google->Configure(configuration);
  SetStatus("Calling SignIn");
  // Signing out first drops the remembered account, so the player can pick another one.
  google->SignOut();
  google->SignIn(WhileAlive(*this, [this](const engine::TaskOutcome<engine::GoogleSignIn::User>& outcome) {
    // The failed and canceled cases leave before the result is read. The inner error, when there
    // is one, gives the more exact text.
    if (outcome.faulted()) {
      SetStatus(outcome.inner ? "Got Error: " + outcome.inner->status + " " + outcome.inner->message
                              : "Got Unexpected Exception?!?" + outcome.error);
      return;
    }
    if (outcome.canceled()) {
      SetStatus("Canceled");
      return;
    }
    SetStatus("Google Auth");
    if (!authFirebase || !auth) return;  // the dependency check said why
    auth->loginAccount = outcome.result.email;
    // This Google token is only a first value: RequestToken replaces it with the Firebase one
    // before connecting.
    auth->loginTokenId = outcome.result.idToken;
    // The second stage trades the Google token for a Firebase sign-in; only its success leads on
    // to RequestToken, and the other cases end with a status text.
    authFirebase->SignInWithCredential({kGoogleProvider, outcome.result.idToken, {}, {}},
                                       WhileAlive(*this, [this](const auto& signedIn) {
                                         if (signedIn.faulted() && signedIn.inner && signedIn.inner->errorCode != 0) {
                                           SetStatus("\nError code = " + std::to_string(signedIn.inner->errorCode) +
                                                     " Message = " + signedIn.inner->message);
                                         } else if (signedIn.faulted()) {
                                           SetStatus("Firebase sign-in failed: " + signedIn.error);
                                         } else if (signedIn.canceled()) {
                                           SetStatus("Firebase sign-in was canceled");
                                         } else {
                                           RequestToken();
                                         }
                                       }));
  }));
}

void UILogin::AppleRoad() {
  if (!appleManager_) {
    SetStatus("Sign in with Apple is not available");
    return;
  }
  // Kept in a member because the reply comes later. Apple gets the hash and puts it in the
  // identity token; Firebase gets the raw text, hashes it and compares the two, so both must come
  // from the same attempt.
  rawNonce_ = Utils::GenerateRandomString(32);
  Log::Info("Perform login apple");
  appleManager_->LoginWithAppleId(
      engine::AppleSignIn::kFullNameAndEmail, Utils::GenerateSHA256NonceFromRawNonce(rawNonce_),
      WhileAlive(*this, [this](const engine::AppleSignIn::Credential& credential) {
        // Another kind of credential ends the attempt here, as the steps below need an identity
        // token.
        if (!credential.isAppleIdCredential) return;
        Log::Info("Perform login apple auth");
        // Apple hands both over as bytes, while the Firebase credential takes text.
        const std::string identityToken(credential.identityToken.begin(), credential.identityToken.end());
        const std::string authorizationCode(credential.authorizationCode.begin(), credential.authorizationCode.end());
        if (!authFirebase) return;
        authFirebase->SignInWithCredential(
            {appleProviderId, identityToken, rawNonce_, authorizationCode},
            WhileAlive(*this, [this](const engine::TaskOutcome<engine::FirebaseAuth::User>& signedIn) {
              if (signedIn.canceled() || signedIn.faulted()) {
                const char* what = signedIn.canceled() ? "Firebase auth was canceled" : "Firebase auth failed";
                Log::Info(what);
                SetStatus(what);
                return;
              }
              Log::Info("Firebase auth completed | User ID:{}", signedIn.result.userId);
              // This road sets no account of its own, so one left from before is emptied and does
              // not go along with the new token.
              if (auth) auth->loginAccount.clear();
              RequestToken();
            }));
      }),
      WhileAlive(*this, [this](const engine::AppleSignIn::Error& error) {
        // Reached when Apple itself reports an error; failures of the Firebase stage are reported
        // in the nested handler above.
        SetStatus("Error " + std::to_string(error.code) + " " + error.domain);
      }));
}

void UILogin::RequestToken() {
  if (!authFirebase) return;
  // Last step of both phone sign-ins. The true asks Firebase for a fresh token instead of a cached
  // one.
  authFirebase->GetIdToken(true, WhileAlive(*this, [this](const engine::TaskOutcome<std::string>& token) {
    if (token.canceled()) {
      SetStatus("TokenAsync was canceled.");
      return;
    }
    if (token.faulted()) {
      SetStatus("TokenAsync encountered an error: " + token.error);
      return;
    }
    // Stored before StartClient, so that the authenticator holds the new token when the connection
    // begins.
    if (auth) auth->loginTokenId = token.result;
    SetStatus("Connection");
    StartClient();
  }));
}

void UILogin::StartClient() {
  if (manager) manager->StartClient();
}

// Also catches a choice no row click has stored, such as the first server taken by default.
void UILogin::OnDestroy() { world().preferences().SetString("LastServer", selectedServer()); }

// State of the running screen, such as authFirebase, rawNonce_ and fetching_, is not visited.
void UILogin::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("manager", manager);
  visitor.Field("auth", auth);
  visitor.Field("panel", panel);
  visitor.Field("statusText", statusText);
  visitor.Field("serverChoice", serverChoice);
  visitor.Field("loginButton", loginButton);
  visitor.Field("hostButton", hostButton);
  visitor.Field("dedicatedButton", dedicatedButton);
  visitor.Field("cancelButton", cancelButton);
  visitor.Field("quitButton", quitButton);
  visitor.Field("serverPanel", serverPanel);
  visitor.Field("audioSource", audioSource);
  visitor.Field("audioLoadingPage", audioLoadingPage);
  visitor.Field("audioIngame", audioIngame);
  visitor.Field("labelServer", labelServer);
  visitor.Field("contentServerList", contentServerList);
  visitor.Field("selectServerText", selectServerText);
  visitor.Field("fetchingServer", fetchingServer);
  visitor.Field("mainCanvas", mainCanvas);
  visitor.Field("errorText", errorText);
  visitor.Field("retryButton", retryButton);
  visitor.Field("serverListUrl", serverListUrl);
  visitor.Field("googleWebClientId", googleWebClientId);
  visitor.Field("appleProviderId", appleProviderId);
}

}  // namespace kv
