/*
 * Sets up a server world and its clients for the lobby tests and turns stepped frames into calls
 * that return once the server has answered. LobbyData writes the definitions as JSON resources and
 * the LobbyWorld constructor loads them, so a LobbyData has to exist first. Handlers on each
 * client add what arrives to that client's Heard. Send copies the Heard before sending, and
 * StepUntilHeard compares the copy with the live one to notice an answer. Login connects, hashes
 * the password and then uses the same Send.
 */
#include "tests/server/LobbyWorld.h"

#include "connection/CharacterCreateFinishMsg.h"
#include "connection/LoginMsg.h"
#include "connection/LoginSuccessMsg.h"
#include "connection/NetworkStartPositionForClass.h"
#include "core/items/EquipmentItem.h"
#include "core/support/Utils.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/runtime/Application.h"
#include "net/NetworkClient.h"
#include "net/NetworkConnection.h"
#include "net/NetworkIdentity.h"
#include "net/NetworkServer.h"
#include "player/Player.h"

namespace kv::test {
namespace {

// The order is the class index in a CharacterCreateMsg: 0 is Warrior, 1 Rogue, 2 Mage. The first
// two also get a start position, so reordering changes both.
constexpr const char* kClasses[] = {"Warrior", "Rogue", "Mage"};

// The id completes the last group of the assetId, eleven zeros and one digit, so it must be a
// single digit and differ between the classes.
std::string ClassTemplate(const std::string& name, int id) {
  return R"({"type": "Template", "name": ")" + name + R"(", "components": [
    {"type": "NetworkIdentity", "assetId": "6a1c0d2e-1b2c-4d3e-8f40-00000000000)" + std::to_string(id) + R"("},
    {"type": "Player", "inventorySize": 4, "defaultItems": [{"item": "Potion", "amount": 3}],
     "equipmentInfo": [{"requiredCategory": "Weapon"}, {"requiredCategory": "Body"},
                       {"requiredCategory": "Beard"}, {"requiredCategory": "Hair"}]},
    {"type": "PlayerSyncToOwner"}]})";
}

// The category has to equal a requiredCategory of the class template: "Body" fits the second
// equipment slot, "Beard" the third and "Hair" the fourth.
std::string Look(const std::string& category) {
  return R"({"type": "EquipmentItem", "category": ")" + category + R"(", "maxStack": 1})";
}

}  // namespace

LobbyData::LobbyData() {
  for (int i = 0; i < 3; ++i) resources.Write(std::string("Templates/") + kClasses[i], ClassTemplate(kClasses[i], i + 1));
  resources.Write("Items/Body A", Look("Body"));
  resources.Write("Items/Body B", Look("Body"));
  resources.Write("Items/Beard A", Look("Beard"));
  resources.Write("Items/Hair A", Look("Hair"));
  resources.Write("Items/Hair B", Look("Hair"));
  resources.Write("Items/Potion", R"({"type": "ScriptableItem", "maxStack": 10})");
  resources.Write("Skills/Strike", R"({"type": "TestSkill"})");
  resources.Write("Skills/Ward", R"({"type": "TestBuffSkill"})");
}

// A test that needs another setting starts from this and changes a field, so its logins keep the
// same iteration count.
LobbySettings LobbyWorld::Fast() {
  LobbySettings settings;
  settings.passwordIterations = 1000;
  return settings;
}

LobbyWorld::LobbyWorld(const std::filesystem::path& folder, int clients, LobbySettings settings)
    : net(clients), heard(static_cast<std::size_t>(clients)), folder_(folder) {
  engine::World& world = net.serverWorld;
  engine::World::Scope scope(world);
  for (int i = 0; i < 3; ++i) {
    const auto* prototype = engine::Resources::Load<engine::Template>(std::string("Templates/") + kClasses[i]);
    // Every client has to know every class template, since a spawned player is built from the
    // prefab registered there.
    for (int c = 0; c < clients; ++c) net.client(c).RegisterPrefab(*prototype);
    // Only warriors and rogues get a start position; mages have none of their own.
    if (i < 2) {
      engine::SceneObject& start = world.CreateObject(std::string("Start ") + kClasses[i]);
      start.transform().position(i == 0 ? engine::Vector3{5, 7, 0} : engine::Vector3{-3, 2, 0});
      start.AddComponent<NetworkStartPositionForClass>().playerPrefab = prototype;
    }
  }
  engine::SceneObject& object = world.CreateObject("NetworkManager");
  authenticator = &object.AddComponent<NetworkAuthenticatorMMO>();
  manager = &object.AddComponent<NetworkManagerMMO>();
  manager->playerPrefab = engine::Resources::Load<engine::Template>("Templates/Warrior");
  // Pushed in the order of kClasses, which makes the position in that array the class index.
  for (const char* name : kClasses) manager->playerClassInfo.push_back({name, nullptr});
  auto item = [](const char* path) { return engine::Resources::Load<EquipmentItem>(path); };
  // The position in these lists is the look index a creation sends, and their sizes are its
  // bounds: bodies 0 and 1, beard 0, hairs 0 and 1.
  manager->playerBody = {item("Items/Body A"), item("Items/Body B")};
  manager->playerBeard = {item("Items/Beard A")};
  manager->playerHair = {item("Items/Hair A"), item("Items/Hair B")};
  // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be used
  // in a constructor.
  EXPECT_TRUE(net.server().Listen(net.serverTransport, "127.0.0.1", engine::nettest::kPort));
  lobby = &object.AddComponent<LobbyServer>();
  lobby->Open(std::make_unique<AccountDatabase>(database()), std::make_unique<UnverifiableTokens>(), settings);
  for (int c = 0; c < clients; ++c) {
    // The handlers keep this reference for as long as the client has them, so heard gets its full
    // size in the initializer list and must not be resized later.
    Heard& mine = heard[static_cast<std::size_t>(c)];
    engine::NetworkClient& client = net.client(c);
    // The false goes with errors and login success, which have to reach a client that is not
    // authenticated yet, such as one whose login is refused.
    client.RegisterHandler<ErrorMsg>([&mine](const ErrorMsg& message) { mine.errors.push_back(message); }, false);
    client.RegisterHandler<LoginSuccessMsg>([&mine](const LoginSuccessMsg&) { ++mine.loginSuccesses; }, false);
    client.RegisterHandler<CharactersAvailableMsg>(
        [&mine](const CharactersAvailableMsg& message) { mine.lists.push_back(message); });
    client.RegisterHandler<CharacterCreateFinishMsg>([&mine](const CharacterCreateFinishMsg&) { ++mine.created; });
  }
}

LobbyWorld::~LobbyWorld() = default;

void LobbyWorld::Step(int frames) { net.Step(frames); }

void LobbyWorld::StepUntilHeard(int i, const Heard& before) {
  const Heard& now = heard[static_cast<std::size_t>(i)];
  // A player that appears or one that goes both count as an answer, so the state before is
  // compared and not just the presence.
  const bool hadPlayer = net.client(i).localPlayer() != nullptr;
  // Fifty frames of a tenth of a second are the five seconds at most. Running out is not reported:
  // the caller's expectations have to notice.
  for (int frame = 0; frame < 50; ++frame) {
    Step();
    // The password check runs on a worker. Waiting for it each frame keeps the number of frames
    // from depending on how fast the machine hashes.
    lobby->WaitForLoginChecks();
    // Login successes and finished creations are not looked at here; the list that comes with them
    // ends the wait.
    if (now.errors.size() != before.errors.size() || now.lists.size() != before.lists.size() ||
        !net.client(i).isConnected() || (net.client(i).localPlayer() != nullptr) != hadPlayer)
      break;
  }
  Step(2);  // what follows the answer, a spawn or a disconnect
}

void LobbyWorld::Login(int i, const std::string& account, const std::string& password, const std::string& version,
                       const std::string& token) {
  net.client(i).Connect(net.clientTransport(i), "127.0.0.1", engine::nettest::kPort);
  // If the connection never comes, Send still runs and its wait ends after the first frame,
  // because the client is not connected.
  for (int frame = 0; frame < 20 && !net.client(i).isConnected(); ++frame) Step();
  // The account name is part of the salt, so the same password gives a different hash for each
  // account.
  const std::string salt = authenticator->passwordSalt + account;
  Send(i, LoginMsg{token, account, Utils::PBKDF2Hash(password, salt),
                   version.empty() ? std::string(engine::Application::version()) : version});
}

// Null while the client has no server connection, and also while its connection has no identity,
// as in the lobby.
Player* LobbyWorld::ServerPlayer(int i) {
  engine::NetworkConnection* connection = net.serverConnection(i);
  engine::NetworkIdentity* identity = connection ? connection->identity() : nullptr;
  return identity ? identity->GetComponent<Player>() : nullptr;
}

}  // namespace kv::test
