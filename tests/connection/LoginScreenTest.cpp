/*
 * Drives the login screen from the download of its server list, through the platform's sign-in, to
 * the lobby, with HTTP answers and sign-in results handed in by the test. A test opens a screen,
 * answers the list's GET and, on the sign-in roads, ends each pending step in turn: dependency
 * check, Google or Apple, Firebase, token. An answer takes effect once the network is stepped, so
 * the order is answer, step, expect. The fakes, the preferences and the temporary folder belong to
 * the fixture and are shared by every screen that a looping test opens, so each round must clear
 * up before the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "connection/UILogin.h"
#include "connection/UIPub.h"
#include "connection/UIServerLabel.h"
#include "engine/assets/Template.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Preferences.h"
#include "services/PlatformServices.h"
#include "tests/connection/FakeSignIn.h"
#include "tests/connection/LobbyWorlds.h"
#include "tests/platform/services/FakeHttpClient.h"
#include "tests/support/TempFolder.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Image.h"
#include "ui/widgets/Text.h"

namespace kv {
namespace {

using engine::test::FakeHttpClient;

// Both the screen's `serverListUrl` and AnswerList use this string; the fake finds the waiting
// request by it, so the two must stay equal.
constexpr const char* kListUrl = "https://127.0.0.1:7780/serverKesdrin.json";
// The label's references are paths from the row: "Name" is the child that holds the text, "." is
// the row itself, where the button sits.
constexpr const char* kRow = R"({"name": "ServerRow",
  "components": [{"type": "RectTransform"}, {"type": "Button"}, {"type": "UIServerLabel", "nameServer": "Name", "button": "."}],
  "children": [{"name": "Name", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]})";

// A PNG's signature and header, of the given size; nothing decodes more of it here.
std::string Png(std::uint32_t width, std::uint32_t height, char tag) {
  // The explicit length, 8 bytes of signature, 4 of chunk length and 4 of chunk type, keeps the
  // zero bytes; without it the string would end at the first one.
  std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  // PNG stores its sizes with the highest byte first: a width of 64 becomes 00 00 00 40, and
  // 100000 becomes 00 01 86 A0.
  for (std::uint32_t side : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(side >> shift & 0xFF);
  // The header's last five bytes hold zeros too, so their length is given as well. The checksum is
  // just filler; the tag after it makes two pictures of the same size differ in their bytes.
  bytes += std::string("\x08\x06\0\0\0", 5) + "crc!" + tag;
  return bytes;
}

// Sets the process-wide platform for one scope and puts the former one back at its end, even when
// an ASSERT leaves the scope early. Code that asks for the platform must therefore run while a
// guard is alive.
class PlatformGuard {
 public:
  explicit PlatformGuard(engine::RuntimePlatform platform) : before_(engine::Application::platform()) {
    engine::Application::platform(platform);
  }
  ~PlatformGuard() { engine::Application::platform(before_); }

 private:
  engine::RuntimePlatform before_;
};

// The login screen over the lobby's worlds, with an HTTP client and sign-in
// services of the test's own and preferences in a folder of its own.
class LoginScreenTest : public LobbyWorlds {
 protected:
  // The services are given plain pointers to members of this fixture. Those members are already
  // built when this body runs, and the client's world comes from the base class, so it exists even
  // earlier.
  LoginScreenTest() {
    client().preferences(preferences);
    auto& services = client().Get<engine::PlatformServices>();
    services.http = &http;
    services.googleSignIn = &google;
    services.firebaseAuth = &firebase;
    // A factory, not an instance: whoever calls it owns the result, while `apple` keeps a plain
    // pointer for the test to end the request through.
    services.appleSignIn = [this] {
      auto made = std::make_unique<test::FakeAppleSignIn>();
      apple = made.get();
      return std::unique_ptr<engine::AppleSignIn>(std::move(made));
    };
    // Parsed once per test; each opened screen borrows it through `labelServer`, so it has to
    // outlive them.
    row = engine::Template::Parse(nlohmann::json::parse(kRow), "ServerRow.json");
  }
  // The screen writes its choice as it goes, into this test's preferences.
  ~LoginScreenTest() override {
    // The members below are destroyed before the base class and its world, so a screen still alive
    // by then would point at preferences, HTTP client and row template that are gone.
    for (UILogin* screen : client().FindObjectsOfType<UILogin>(true)) client().DestroyImmediate(screen->sceneObject());
  }

  // The screen, started; `platform` is what the run is.
  UILogin& Open(engine::RuntimePlatform platform = engine::RuntimePlatform::LinuxPlayer) {
    // The guard spans the wiring and the first step, so whatever the screen decides while
    // starting, it decides for this platform. On return the former platform is back, which is why
    // later steps need a guard of their own.
    PlatformGuard guard(platform);
    engine::World::Scope scope(client());
    engine::SceneObject& screen = client().CreateObject("Login");
    // Kept inactive while its fields are filled in, so that it is switched on fully wired;
    // activating it earlier could start it with empty references.
    screen.SetActive(false);
    // Without a parent the new object goes directly under the screen.
    auto child = [&](const char* name, engine::Transform* parent = nullptr) -> engine::SceneObject& {
      return client().CreateObject(name, parent ? parent : &screen.transform());
    };
    login = &screen.AddComponent<UILogin>();
    login->manager = manager;
    login->auth = auth;
    login->panel = child("Panel");
    login->statusText = child("Status").AddComponent<ui::Text>();
    login->loginButton = child("Login").AddComponent<ui::Button>();
    login->serverChoice = child("ServerChoice").AddComponent<ui::Button>();
    engine::SceneObject& list = child("ServerList");
    // The rows' container sits one level below the list object, because choosing a row hides the
    // container's parent and not the container.
    login->contentServerList = child("Content", &list.transform()).transform();
    login->labelServer = row.get();
    login->selectServerText = child("Selected").AddComponent<ui::Text>();
    login->fetchingServer = child("Fetching");
    login->mainCanvas = child("Main");
    login->errorText = child("Error").AddComponent<ui::Text>();
    login->retryButton = child("Retry").AddComponent<ui::Button>();
    login->serverListUrl = kListUrl;
    // Inside the temporary folder, so a test can count exactly the files that this screen kept.
    login->publicityFolder = (folder.path() / "publicity").string();
    engine::SceneObject& pub = child("Pub");
    // The screen gets no reference to this component here; it is simply placed beneath it.
    publicity = &pub.AddComponent<UIPub>();
    publicity->m_Panel = child("PubPanel", &pub.transform());
    publicity->m_Panel->SetActive(false);
    publicity->m_Image = child("PubImage", &pub.transform()).AddComponent<ui::Image>();
    screen.SetActive(true);
    // This step lets the screen start and send the GET for its list, which AnswerList then expects
    // to find waiting.
    net.Step();
    return *login;
  }
  // Answers the server list's GET and lets the answer arrive.
  void AnswerList(engine::HttpResponse response) {
    // Fails when no request for the list is waiting. In a helper, ASSERT leaves just the helper,
    // so the calling test runs on to its own checks.
    ASSERT_TRUE(http.Answer(kListUrl, std::move(response)));
    net.Step(2);
  }
  // Both arguments are pasted in as raw JSON, so the caller puts the commas between entries;
  // List("") gives {"server":[],"pub":[]}.
  static std::string List(const std::string& servers, const std::string& pubs = "") {
    return R"({"server":[)" + servers + R"(],"pub":[)" + pubs + "]}";
  }
  // Keeps the manager's order, so comparing the result checks the order of the servers as well as
  // their names.
  std::vector<std::string> ListedNames() const {
    std::vector<std::string> names;
    for (const auto& server : manager->serverList) names.push_back(server.name);
    return names;
  }
  // Open's guard has ended by the time a test steps on, so the platform is set again around these
  // steps. A test for a phone must set `platformOfRun` first, or the screen goes on as a
  // desktop's.
  void Frame(int n = 1) {
    PlatformGuard guard(platformOfRun);
    net.Step(n);
  }
  std::string status() const { return login->statusText->text; }

  // Declared before the preferences, which take their path from it; members are built in this
  // order and destroyed in reverse.
  engine::test::TempFolder folder;
  engine::Preferences preferences{folder.path() / "preferences.json"};
  // Built on the client world's own context, so its answers arrive when that world is stepped.
  FakeHttpClient http{client().Get<engine::SynchronizationContext>()};
  test::FakeGoogleSignIn google;
  test::FakeFirebaseAuth firebase;
  test::FakeAppleSignIn* apple = nullptr;  // the one the screen made last
  std::unique_ptr<engine::Template> row;
  UILogin* login = nullptr;
  UIPub* publicity = nullptr;
  engine::RuntimePlatform platformOfRun = engine::RuntimePlatform::LinuxPlayer;
};

// A successful list replaces the manager's servers, and the stored name is chosen if it is still
// there, otherwise the first entry: with "Gone" stored and First and Second listed, First is
// selected. A failed download keeps the local list and shows the error and the retry button.
TEST_F(LoginScreenTest, TheDownloadedListChoosesAServerOrSaysWhatWentWrong) {
  const std::string two = R"({"name":"First","ip":"127.0.0.1"},{"name":"Second","ip":"127.0.0.1","port":7777})";
  // `listed` stands for four checks at once: the main canvas is shown, the retry button hidden,
  // the error text empty, and the reverse of each when it is false.
  struct Case {
    const char* what;
    engine::HttpResponse answer;
    std::string lastServer;
    std::vector<std::string> servers;
    std::string selected;
    bool listed;  // the main canvas shows, without an error
  };
  // The 404 case carries a perfectly good list in its body, so it proves that the status decides
  // before the body is looked at. The entry without an "ip" is dropped alone; the rest of its list
  // stays.
  const std::vector<Case> cases = {
      {"the stored server", FakeHttpClient::Ok(List(two)), "Second", {"First", "Second"}, "Second", true},
      {"a stored server the list lost", FakeHttpClient::Ok(List(two)), "Gone", {"First", "Second"}, "First", true},
      {"a server without an address", FakeHttpClient::Ok(List(R"({"name":"Broken"},{"name":"Only","ip":"::1"})")), "",
       {"Only"}, "Only", true},
      {"no server", FakeHttpClient::Ok(List("")), "Gone", {}, "", true},
      {"an error status", FakeHttpClient::Status(404, List(two)), "", {"Local"}, "Local", false},
      {"a network error", FakeHttpClient::NetworkError("Connection refused"), "", {"Local"}, "Local", false},
      {"a document that is no list", FakeHttpClient::Ok("<html>maintenance</html>"), "", {"Local"}, "Local", false},
  };
  for (const Case& c : cases) {
    // Set again for every case, since a successful answer has replaced it with the downloaded
    // servers.
    manager->serverList = {{"Local", "127.0.0.1"}};
    preferences.SetString("LastServer", c.lastServer);
    Open();
    AnswerList(c.answer);
    EXPECT_EQ(ListedNames(), c.servers) << c.what;
    EXPECT_EQ(login->selectedServer(), c.selected) << c.what;
    EXPECT_EQ(login->mainCanvas->activeSelf(), c.listed) << c.what;
    EXPECT_EQ(login->retryButton->sceneObject().activeSelf(), !c.listed) << c.what;
    EXPECT_EQ(login->errorText->text.empty(), c.listed) << c.what;
    EXPECT_FALSE(login->fetchingServer->activeSelf()) << c.what;
    // Logging in depends on a selected server, not on a successful download: after a network error
    // "Local" is selected and the button still works.
    EXPECT_EQ(login->loginButton->interactable, !c.selected.empty()) << c.what;
    login->OnLogin();
    EXPECT_EQ(networkClient().active(), !c.selected.empty()) << c.what << ": the login button";
    // The client has to be stopped between cases, or a connection left over from this one would
    // satisfy or break the next case's check of `active()`.
    manager->StopClient();
    client().DestroyImmediate(login->sceneObject());
    login = nullptr;
    net.Step();
  }
}

// The retry button must send a new GET: the first one has been answered, and the second AnswerList
// fails if no request is waiting.
TEST_F(LoginScreenTest, AFailedDownloadCanBeTriedAgain) {
  Open();
  AnswerList(FakeHttpClient::NetworkError("timed out"));
  EXPECT_EQ(login->errorText->text, "Error: timed out");
  login->retryButton->onClick.Invoke();
  EXPECT_TRUE(login->fetchingServer->activeSelf());
  AnswerList(FakeHttpClient::Ok(List(R"({"name":"Korvanth","ip":"127.0.0.1"})")));
  EXPECT_TRUE(login->mainCanvas->activeSelf());
  EXPECT_EQ(login->selectedServer(), "Korvanth");
}

// Follows one choice from the row's click to the login: the click selects the server, closes the
// list and stores the name, and OnLogin then connects to the chosen address.
TEST_F(LoginScreenTest, ARowChoosesItsServerAndTheChoiceIsStored) {
  Open();
  AnswerList(FakeHttpClient::Ok(List(R"({"name":"Aster","ip":"::1","port":7001},{"name":"Brume","ip":"127.0.0.1","port":7777})")));
  engine::Transform& content = *login->contentServerList;
  // Asserted rather than expected, since the lines below reach into both rows.
  ASSERT_EQ(content.childCount(), 2);
  EXPECT_TRUE(login->serverChoice->sceneObject().activeSelf());
  auto* second = content.GetChild(1).sceneObject().GetComponent<UIServerLabel>();
  EXPECT_EQ(second->nameServer->text, "Brume");
  EXPECT_EQ(second->ip, "127.0.0.1:7777") << "the entry's port goes with its address";
  // An IPv6 address has colons of its own, so it is put in brackets before the port: "::1" with
  // 7001 becomes "[::1]:7001".
  EXPECT_EQ(content.GetChild(0).sceneObject().GetComponent<UIServerLabel>()->ip, "[::1]:7001");
  second->button->onClick.Invoke();
  EXPECT_EQ(login->selectedServer(), "Brume");
  EXPECT_FALSE(content.parent()->sceneObject().activeSelf()) << "the list closes";
  EXPECT_EQ(preferences.GetString("LastServer"), "Brume");
  login->OnLogin();
  EXPECT_EQ(manager->networkAddress, "127.0.0.1");
  ASSERT_TRUE(StepUntil([&] { return manager->state == NetworkState::Lobby; })) << "a desktop logs in at once";
  // No sign-in service is asked on a desktop, so the login carries no identity token.
  EXPECT_EQ(logins.at(0).idToken, "");
  EXPECT_EQ(logins.at(0).account, "Aria");
  EXPECT_FALSE(login->panel->activeSelf()) << "the panel hides in the lobby";
}

// Answers the pictures in another order than they were listed, two, huge, page and then one, to
// show that arrival decides which is displayed and that a refused answer leaves the current
// picture alone.
TEST_F(LoginScreenTest, ThePublicityShowsThePictureThatCameLast) {
  Open();
  AnswerList(FakeHttpClient::Ok(List(R"({"name":"A","ip":"127.0.0.1"})",
                                     R"({"link":"https://h/one.png"},{"link":""},{"link":"https://h/two.png"},)"
                                     R"({"link":"https://h/huge.png"},{"link":"https://h/page.png"})")));
  // Five links minus the empty one leaves four; the list's own request has been answered and no
  // longer counts.
  ASSERT_EQ(http.pending.size(), 4u) << "the empty link is none";
  http.Answer("https://h/two.png", FakeHttpClient::Ok(Png(64, 32, '2')));
  // Refused for the width in its header, while the next answer is no PNG at all. Both come after
  // the second picture, so accepting either would replace it and spoil the checks below.
  http.Answer("https://h/huge.png", FakeHttpClient::Ok(Png(100000, 10, 'h')));
  http.Answer("https://h/page.png", FakeHttpClient::Ok("<html></html>"));
  net.Step();
  ASSERT_NE(publicity->m_Image->sprite, nullptr);
  // Copied as a string, because the sprite changes when the first picture arrives.
  const std::string second = publicity->m_Image->sprite->file();
  http.Answer("https://h/one.png", FakeHttpClient::Ok(Png(64, 32, '1')));
  net.Step();
  EXPECT_NE(publicity->m_Image->sprite->file(), second) << "the last to arrive stays";
  EXPECT_EQ(std::filesystem::path(publicity->m_Image->sprite->file()).parent_path(), folder.path() / "publicity");
  // Counts the files on disk: the two accepted pictures, each under its own name.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path() / "publicity"), {}), 2)
      << "refused pictures are not kept";
  EXPECT_FALSE(publicity->m_Panel->activeSelf()) << "shown by the local player's start, not by the download";
}

using GoogleOutcome = engine::TaskOutcome<engine::GoogleSignIn::User>;
using UserOutcome = engine::TaskOutcome<engine::FirebaseAuth::User>;
using TokenOutcome = engine::TaskOutcome<std::string>;

// One road through the sign-in services: what each step ends with (none: the
// road must not reach it) and what the player is told at the end.
struct Road {
  const char* what;
  std::optional<GoogleOutcome> google;
  std::optional<UserOutcome> firebase;
  std::optional<TokenOutcome> token;
  std::string status;
};

// Adds the walk through the sign-in steps to the login fixture, so that a road can be written as a
// row of outcomes and checked by one loop.
class SignInRoadsTest : public LoginScreenTest {
 protected:
  // Logs in on the platform and ends each step the road reaches as it says.
  void Walk(const Road& road, engine::RuntimePlatform platform) {
    // Set before anything is opened, because Frame reads it for every later step.
    platformOfRun = platform;
    Open(platform);
    auto& context = client().Get<engine::SynchronizationContext>();
    // The check has to succeed first: a failed one leaves `authFirebase` null and the road cannot
    // go on.
    firebase.dependencies.End(context, engine::TaskOutcome<engine::FirebaseAuth::DependencyStatus>::Success({true, ""}));
    AnswerList(FakeHttpClient::Ok(List(R"({"name":"Korvanth","ip":"127.0.0.1"})")));
    {
      // OnLogin picks its road by platform during this very call, so the guard needs to cover no
      // more than that.
      PlatformGuard guard(platform);
      login->OnLogin();
    }
    Frame();
    // A step must be waiting exactly when the road names an outcome for it. With "a cancel",
    // Google is ended and then neither Firebase nor the token may be waiting. A mismatch is
    // reported and the step left alone, since ending one that isn't waiting makes no sense.
    auto step = [&](auto& pending, const auto& outcome, const char* which) {
      EXPECT_EQ(pending.waiting(), outcome.has_value()) << road.what << ": " << which;
      if (!outcome || !pending.waiting()) return;
      pending.End(context, *outcome);
      Frame(2);
    };
    // Google is asked on Android alone; the two Firebase steps are common to the platforms.
    if (platform == engine::RuntimePlatform::Android) step(google.signIn, road.google, "Google");
    step(firebase.signIn, road.firebase, "Firebase");
    step(firebase.token, road.token, "token");
    Frame();
  }
};

// The token becomes the Firebase credential and the address becomes the account of the login.
const engine::GoogleSignIn::User kGoogleUser{"google-id-token", "aria@example.org"};

TEST_F(SignInRoadsTest, EveryEndOfTheGoogleRoadSaysWhatHappened) {
  // An inner error supplies the text where it can: code 17 gives "Error code = 17 Message = bad
  // credential". With code 0, or with no inner error, the Firebase step falls back to the outer
  // message, as in "Firebase sign-in failed: no route".
  const std::vector<Road> roads = {
      {"a failure with its status", GoogleOutcome::Faulted("sign-in failed", engine::InnerError{"NETWORK_ERROR", 0, "no network"}),
       {}, {}, "Got Error: NETWORK_ERROR no network"},
      {"a failure without an inner error", GoogleOutcome::Faulted("boom"), {}, {}, "Got Unexpected Exception?!?boom"},
      {"a cancel", GoogleOutcome::Canceled(), {}, {}, "Canceled"},
      {"a refused credential", GoogleOutcome::Success(kGoogleUser),
       UserOutcome::Faulted("sign-in failed", engine::InnerError{"", 17, "bad credential"}), {},
       "\nError code = 17 Message = bad credential"},
      {"an identity failure with code 0", GoogleOutcome::Success(kGoogleUser),
       UserOutcome::Faulted("sign-in failed", engine::InnerError{"", 0, "internal"}), {},
       "Firebase sign-in failed: sign-in failed"},
      {"an identity failure without an inner error", GoogleOutcome::Success(kGoogleUser),
       UserOutcome::Faulted("no route"), {}, "Firebase sign-in failed: no route"},
      {"an identity sign-in cancelled", GoogleOutcome::Success(kGoogleUser), UserOutcome::Canceled(), {},
       "Firebase sign-in was canceled"},
      {"a token cancelled", GoogleOutcome::Success(kGoogleUser), UserOutcome::Success({"uid-1"}),
       TokenOutcome::Canceled(), "TokenAsync was canceled."},
      {"a token failure", GoogleOutcome::Success(kGoogleUser), UserOutcome::Success({"uid-1"}),
       TokenOutcome::Faulted("expired"), "TokenAsync encountered an error: expired"},
  };
  for (const Road& road : roads) {
    Walk(road, engine::RuntimePlatform::Android);
    EXPECT_EQ(status(), road.status) << road.what;
    // A road that fails anywhere must not have opened a connection, so the player can press the
    // button again.
    EXPECT_FALSE(networkClient().active()) << road.what << ": the login button stays available";
    // The next road opens a screen of its own over the same fakes; the old one must be gone so
    // that it doesn't react to their answers.
    client().DestroyImmediate(login->sceneObject());
    login = nullptr;
  }
  EXPECT_EQ(google.configuration->webClientId, "");
  // Both are needed further on: the ID token for the Firebase credential, the address for the
  // account.
  EXPECT_TRUE(google.configuration->requestIdToken && google.configuration->requestEmail);
  EXPECT_FALSE(google.configuration->useGameSignIn);
}

// Two different tokens travel here: Google's goes to Firebase as the credential, and the one
// Firebase returns is what the game server receives.
TEST_F(SignInRoadsTest, TheGoogleRoadEndsInTheLobbyWithTheIdentityToken) {
  Walk({"all well", GoogleOutcome::Success(kGoogleUser), UserOutcome::Success({"uid-1"}),
        TokenOutcome::Success("firebase-id-token"), "Connection"},
       engine::RuntimePlatform::Android);
  EXPECT_TRUE(firebase.refreshed) << "the token is always refreshed";
  EXPECT_EQ(firebase.credentials.at(0).idToken, "google-id-token");
  ASSERT_TRUE(StepUntil([&] { return !logins.empty(); }));
  EXPECT_EQ(logins[0].idToken, "firebase-id-token");
  EXPECT_EQ(logins[0].account, "aria@example.org");
  ASSERT_TRUE(StepUntil([&] { return manager->state == NetworkState::Lobby; }));
  // StepUntil sets no platform, so one frame as Android gives the screen the chance to sign out in
  // the lobby.
  Frame();
  EXPECT_GE(google.signOuts, 2) << "signed out before signing in, and again in the lobby";
}

// Apple's request stands where Google's does on Android, and the Firebase steps follow. The
// successful case comes last because its screen and connection are still needed after the loop.
TEST_F(SignInRoadsTest, TheAppleRoadSaysWhatHappenedAndLogsInWithoutAnAccount) {
  // With an `error` the request fails and `appleCredential` isn't read; without one it succeeds,
  // and the flag tells whether the credential is of Apple's own kind.
  struct AppleCase {
    const char* what;
    std::optional<engine::AppleSignIn::Error> error;
    bool appleCredential;
    std::optional<UserOutcome> firebase;
    std::optional<TokenOutcome> token;
    std::string status;
  };
  const std::vector<AppleCase> cases = {
      {"an error", engine::AppleSignIn::Error{1001, "com.apple.AuthenticationServices"}, false, {}, {},
       "Error 1001 com.apple.AuthenticationServices"},
      {"another kind of credential", {}, false, {}, {}, ""},
      {"an identity sign-in cancelled", {}, true, UserOutcome::Canceled(), {}, "Firebase auth was canceled"},
      {"an identity failure", {}, true, UserOutcome::Faulted("refused"), {}, "Firebase auth failed"},
      {"all well", {}, true, UserOutcome::Success({"uid-2"}), TokenOutcome::Success("apple-id-token"), "Connecting..."},
  };
  for (const AppleCase& c : cases) {
    platformOfRun = engine::RuntimePlatform::IPhonePlayer;
    Open(engine::RuntimePlatform::IPhonePlayer);
    auto& context = client().Get<engine::SynchronizationContext>();
    firebase.dependencies.End(context, engine::TaskOutcome<engine::FirebaseAuth::DependencyStatus>::Success({true, ""}));
    AnswerList(FakeHttpClient::Ok(List(R"({"name":"Korvanth","ip":"127.0.0.1"})")));
    {
      PlatformGuard guard(engine::RuntimePlatform::IPhonePlayer);
      login->OnLogin();
    }
    ASSERT_NE(apple, nullptr);
    EXPECT_EQ(apple->asked, engine::AppleSignIn::kFullNameAndEmail);
    EXPECT_EQ(apple->nonce.size(), 64u) << "the SHA-256 of the raw nonce";
    // The token and the code are given as bytes; the checks below expect them as the strings "id"
    // and "code".
    if (c.error) apple->Fail(*c.error);
    else apple->Succeed({c.appleCredential, {'i', 'd'}, {'c', 'o', 'd', 'e'}});
    Frame(2);
    EXPECT_EQ(firebase.signIn.waiting(), c.firebase.has_value()) << c.what;
    if (c.firebase && firebase.signIn.waiting()) {
      // The fake keeps the credentials of all cases, so the newest one is at the back.
      EXPECT_EQ(firebase.credentials.back().idToken, "id");
      EXPECT_EQ(firebase.credentials.back().authorizationCode, "code");
      // Firebase gets the raw nonce of 32 characters while Apple got its hash, 64 hex digits, so
      // that Firebase can hash the raw one and compare it with the one in Apple's token.
      EXPECT_EQ(firebase.credentials.back().rawNonce.size(), 32u);
      firebase.signIn.End(context, *c.firebase);
      Frame(2);
    }
    EXPECT_EQ(firebase.token.waiting(), c.token.has_value()) << c.what;
    if (c.token && firebase.token.waiting()) {
      firebase.token.End(context, *c.token);
      Frame(2);
    }
    EXPECT_EQ(status(), c.status) << c.what;
    EXPECT_EQ(networkClient().active(), c.token.has_value()) << c.what;
    // The screen that got its token stays, so that its login can still reach the server after the
    // loop.
    if (!c.token) client().DestroyImmediate(login->sceneObject());
  }
  ASSERT_TRUE(StepUntil([&] { return !logins.empty(); }));
  EXPECT_EQ(logins[0].idToken, "apple-id-token");
  EXPECT_EQ(logins[0].account, "") << "Apple gives no account";
}

// The check begins when the screen opens, so neither a server list nor a press of the button is
// needed to see its failure.
TEST_F(SignInRoadsTest, AFailedDependencyCheckIsShownAndStopsTheRoad) {
  platformOfRun = engine::RuntimePlatform::Android;
  Open(engine::RuntimePlatform::Android);
  auto& context = client().Get<engine::SynchronizationContext>();
  firebase.dependencies.End(context,
                            engine::TaskOutcome<engine::FirebaseAuth::DependencyStatus>::Success({false, "MissingPlayServices"}));
  Frame();
  EXPECT_EQ(status(), "Could not resolve all Firebase dependencies: MissingPlayServices");
  EXPECT_EQ(login->authFirebase, nullptr);
}

}  // namespace
}  // namespace kv
