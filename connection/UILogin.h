#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Asset.h"
#include "engine/assets/Template.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "services/signin/AppleSignIn.h"
#include "services/signin/GoogleSignIn.h"

namespace engine {
class AudioSource;
class FirebaseAuth;
struct HttpResponse;
}  // namespace engine

namespace ui {
class Button;
class Text;
}  // namespace ui

namespace kv {

class NetworkAuthenticatorMMO;
class NetworkManagerMMO;

// The login screen: it reads the stored settings, downloads the server list and
// the publicity pictures, and its login button connects to the chosen server
// (after Google Sign-In on Android and Sign in with Apple on iPhone, each turned
// into an identity token; at once on a desktop).
class UILogin : public engine::Component {
 public:
  // Outside documents stop at these sizes.
  static constexpr std::size_t kMaxListBytes = 64 * 1024;
  static constexpr std::size_t kMaxServers = 64;
  static constexpr std::size_t kMaxPublicity = 8;
  static constexpr std::size_t kMaxPictureBytes = 2 * 1024 * 1024;
  static constexpr std::uint32_t kMaxPictureSide = 2048;

  engine::Ref<NetworkManagerMMO> manager;
  engine::Ref<NetworkAuthenticatorMMO> auth;
  engine::Ref<engine::SceneObject> panel;
  engine::Ref<ui::Text> statusText;
  engine::Ref<ui::Button> serverChoice;
  engine::Ref<ui::Button> loginButton;
  engine::Ref<ui::Button> hostButton;
  engine::Ref<ui::Button> dedicatedButton;
  engine::Ref<ui::Button> cancelButton;
  engine::Ref<ui::Button> quitButton;
  engine::Ref<engine::SceneObject> serverPanel;
  engine::FirebaseAuth* authFirebase = nullptr;
  engine::GoogleSignIn::Configuration configuration;
  engine::Ref<engine::AudioSource> audioSource;
  const engine::AudioClip* audioLoadingPage = nullptr;
  const engine::AudioClip* audioIngame = nullptr;
  const engine::Template* labelServer = nullptr;
  engine::Ref<engine::Transform> contentServerList;
  engine::Ref<ui::Text> selectServerText;
  engine::Ref<engine::SceneObject> fetchingServer;
  engine::Ref<engine::SceneObject> mainCanvas;
  engine::Ref<ui::Text> errorText;
  // Offered with a failed download of the server list.
  engine::Ref<ui::Button> retryButton;
  static inline bool hasRateApp = false;

  // Deployment settings: where the server list is (an https address of a
  // document named "serverKesdrin.json"), the Google web client id, Apple's
  // provider id, and where downloaded pictures are kept (empty: the user's data
  // folder).
  std::string serverListUrl;
  std::string googleWebClientId;
  std::string appleProviderId = "apple.com";
  std::string publicityFolder;

  // The chosen server's name.
  std::string selectedServer() const;
  void SelectServer(const std::string& name);

  void DownloadServerList();
  void OnLogin();

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ReadPreferences();
  void ShowListFailure(const std::string& error);
  void OnServerList(const engine::HttpResponse& response);
  void DownloadPublicity(const std::string& link);
  void OnPublicity(const std::string& link, const engine::HttpResponse& response);
  void PlayMusic();
  void UpdateButtons();
  void UpdateServerRows();
  void SetStatus(const std::string& text) const;
  void GoogleRoad();
  void AppleRoad();
  void FirebaseSignedIn(bool apple);
  void RequestToken();
  void StartClient();

  std::unique_ptr<engine::AppleSignIn> appleManager_;
  bool fetching_ = false;
  std::string rawNonce_;
};

}  // namespace kv
