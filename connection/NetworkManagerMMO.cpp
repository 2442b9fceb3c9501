/*
 * Runs the client's side of a connection up to the lobby. OnStartClient registers the message
 * handlers; the character list then moves the state to Lobby and fills the selection spots with
 * previews, while errors go to a popup or an update screen and may end the connection. Update
 * moves the state to World once a local player exists, and a disconnect sets it to Offline.
 * Several of these steps end by calling hooks through Utils::InvokeMany, which therefore find the
 * manager's own work done.
 */
#include "connection/NetworkManagerMMO.h"

#include <charconv>

#include "connection/CharacterCreateFinishMsg.h"
#include "connection/ErrorMsg.h"
#include "connection/SelectableCharacter.h"
#include "connection/UICharacterCreation.h"
#include "core/items/EquipmentItem.h"
#include "core/support/Utils.h"
#include "engine/assets/Fields.h"
#include "engine/presentation/SpriteRenderer.h"
#include "engine/presentation/TextLabel.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/scene/World.h"
#include "hud/UIPopup.h"
#include "net/NetworkClient.h"
#include "net/NetworkConnection.h"
#include "net/NetworkIdentity.h"
#include "net/NetworkServer.h"
#include "physics/CircleCollider2D.h"
#include "player/Player.h"
#include "services/PlatformServices.h"
#include "services/signin/GoogleSignIn.h"

namespace kv {

using engine::Log;

namespace {

// Touching a preview inside this circle (world units) selects it.
constexpr float kPreviewTouchRadius = 2.0f;

}  // namespace

void NetworkManagerMMO::ServerInfo::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("name", name);
  visitor.Field("ip", ip);
}

// A world without a NetworkClient counts as not connecting.
bool NetworkManagerMMO::IsConnecting() const {
  const auto* client = world().Find<engine::NetworkClient>();
  return client && client->active() && !client->ready();
}

void NetworkManagerMMO::ClearPreviews() {
  selection = -1;
  for (const auto& spot : selectionLocations) {
    engine::Transform* location = spot.get();
    if (!location) continue;
    // LoadPreview attaches the preview first and the class icon second, so they are expected as
    // children 0 and 1. A spot must have no children of its own before them, or those would be
    // destroyed instead.
    if (location->childCount() > 0) world().Destroy(location->GetChild(0).sceneObject());
    if (location->childCount() > 1) world().Destroy(location->GetChild(1).sceneObject());
  }
}

void NetworkManagerMMO::Quit() { engine::Application::Quit(0); }

// Builds the preview from a local instance of the player template and fills it from the message.
// The class icon is optional, and a template without a Player still gets its collider and index,
// so it remains selectable.
void NetworkManagerMMO::LoadPreview(const engine::Template& prefab, engine::Transform& location, int selectionIndex,
                                    const CharactersAvailableMsg::CharacterPreview& character) {
  engine::SceneObject& preview = world().Instantiate(prefab, location.position(), location.rotation());
  preview.transform().localScale(location.localScale());
  // This must come before the icon is attached, since ClearPreviews finds the two by their order.
  preview.transform().SetParent(&location, true);
  if (prefabClassIcon) {
    engine::SceneObject& icon = world().Instantiate(*prefabClassIcon, location.position(), location.rotation());
    icon.transform().localScale(location.localScale());
    icon.transform().SetParent(&location, true);
    // Stays null when no entry of playerClassInfo has the character's class name; the icon's
    // renderer then gets no sprite.
    const engine::Sprite* picture = nullptr;
    for (const ClassInfo& info : playerClassInfo)
      if (info.name == character.className) picture = info.icon;  // the last one of the name
    // The sprite renderer is looked up on the icon's first child, not on its root.
    if (icon.transform().childCount() > 0)
      if (auto* renderer = icon.transform().GetChild(0).sceneObject().GetComponent<engine::SpriteRenderer>())
        renderer->sprite = picture;
  }
  if (auto* player = preview.GetComponent<Player>()) {
    if (auto* renderer = preview.GetComponent<engine::SpriteRenderer>()) renderer->sortingOrder = 1;
    player->name(character.name);
    player->level = character.level;
    player->className = engine::NullableString(character.className);
    if (engine::TextLabel* overlay = player->levelOverlay.get()) overlay->text = "lvl " + std::to_string(character.level);
    for (const ItemSlot& slot : character.equipment) player->equipment.Add(slot);
  }
  auto* touch = preview.GetComponent<engine::CircleCollider2D>();
  // A collider the template already has is reused and resized, so the preview does not get a
  // second one.
  if (!touch) touch = &preview.AddComponent<engine::CircleCollider2D>();
  touch->radius(kPreviewTouchRadius);
  // The index is the character's place in the received list, which is also the number of its spot.
  preview.AddComponent<SelectableCharacter>().index = selectionIndex;
}

// Can run more than once per session: each list replaces the stored message and rebuilds the lobby
// from nothing.
void NetworkManagerMMO::OnClientCharactersAvailable(const CharactersAvailableMsg& message) {
  if (engine::Application::isMobilePlatform())
    if (auto* google = world().Get<engine::PlatformServices>().googleSignIn) google->SignOut();
  // The whole list is kept, including characters for which there is no spot.
  charactersAvailableMsg = message;
  Log::Info("characters available:{}", message.characters.size());
  state = NetworkState::Lobby;
  // Must run before the loop below, or a second list would put new previews on top of the old
  // ones. It also drops the selection, whose index belonged to the former list.
  ClearPreviews();
  // One preview per spot: a longer list than there are spots shows its first ones.
  const std::size_t shown = std::min(message.characters.size(), selectionLocations.size());
  // With 6 characters and 4 spots, shown is 4: characters 0 to 3 get a preview and the warning
  // after the loop reports 4 of 6.
  for (std::size_t i = 0; i < shown; ++i) {
    const auto& character = message.characters[i];
    engine::Transform* spot = selectionLocations[i].get();
    // An unset spot is passed over without moving the later characters up, so spot i still stands
    // for character i.
    if (playerPrefab && spot) LoadPreview(*playerPrefab, *spot, static_cast<int>(i), character);
    else Log::Warning("Character Selection: no prefab found for class {}", character.className);
  }
  if (shown < message.characters.size())
    Log::Warning("the lobby shows {} of the {} characters: it has no more selection spots", shown,
                 message.characters.size());
  onSelection = true;
  if (engine::Transform* pose = selectionCameraLocation.get())
    if (engine::SceneObject* camera = world().FindWithTag("MainCamera")) {
      camera->transform().position(pose->position());
      camera->transform().rotation(pose->rotation());
    }
  Utils::InvokeMany(this, "OnClientCharactersAvailable_", message);
}

// Shows the error first and only then disconnects, so the player sees the reason even when the
// connection ends.
void NetworkManagerMMO::OnClientError(engine::NetworkConnection& connection, const ErrorMsg& message) {
  Log::Info("OnClientError: {}", message.text);
  // The text is compared exactly and must match what the server sends. With any other wording the
  // message goes to the ordinary popup instead of the update screen.
  if (message.text == "Outdated version") {
    const bool iPhone = engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer;
    if (engine::SceneObject* screen = (iPhone ? uiOutdatedVersioniOS : uiOutdatedVersion).get()) screen->SetActive(true);
  } else if (UIPopup* popup = uiPopup.get()) {
    popup->Show(message.text);
  }
  if (!message.causesDisconnect) return;
  connection.Disconnect();
  // On a host the server runs in the same world, and closing the client's connection alone would
  // leave it running.
  if (engine::NetworkServer::ActiveIn(world())) StopHost();
}

// The message's arrival is the whole signal; its content is not used.
void NetworkManagerMMO::OnCharacterCreateFinish(const CharacterCreateFinishMsg&) {
  if (auto* creation = world().FindObjectOfType<UICharacterCreation>(true)) creation->Hide();
}

// Accepts "host", "host:port", "[address]" and "[address]:port". Both outputs are written only on
// success, and port only when the text gives one, so the caller must set port to its default
// beforehand.
bool NetworkManagerMMO::SplitAddress(const std::string& ip, std::string& host, std::uint16_t& port) {
  std::string_view text(ip);
  std::string_view portText;
  // Brackets separate an IPv6 address from its port: "[::1]:7777" gives host "::1" and port text
  // "7777". After the closing bracket only a colon or the end may follow.
  if (text.starts_with('[')) {
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) return false;
    if (close + 1 < text.size()) {
      if (text[close + 1] != ':') return false;
      portText = text.substr(close + 2);
    }
    text = text.substr(1, close - 1);
  } else if (std::size_t colon = text.rfind(':'); colon != std::string_view::npos && text.find(':') == colon) {
    // Reached only when the text has exactly one colon. "::1" has more, so it is taken whole as a
    // host without a port.
    portText = text.substr(colon + 1);
    text = text.substr(0, colon);
  }
  if (text.empty()) return false;
  // An empty port text, as in "host:", is treated like no port at all.
  if (!portText.empty()) {
    std::uint16_t number = 0;
    auto result = std::from_chars(portText.data(), portText.data() + portText.size(), number);
    // The text must be a number from 1 to 65535 and nothing else: "70000" is out of range, "80x"
    // stops before the end, and "0" is refused.
    if (result.ec != std::errc() || result.ptr != portText.data() + portText.size() || number == 0) return false;
    port = number;
  }
  host = std::string(text);
  return true;
}

bool NetworkManagerMMO::ConnectsToListedServer() const {
  for (const ServerInfo& server : serverList) {
    std::string host;
    std::uint16_t port = networkPort;
    if (SplitAddress(server.ip, host, port) && host == networkAddress && port == networkPort) return true;
  }
  return false;
}

engine::SceneObject* NetworkManagerMMO::LocalPlayer(const engine::World& world) {
  const auto* client = world.Find<engine::NetworkClient>();
  engine::NetworkIdentity* player = client ? client->localPlayer() : nullptr;
  return player ? &player->sceneObject() : nullptr;
}

void NetworkManagerMMO::Start() { Utils::InvokeMany(this, "Start_"); }

void NetworkManagerMMO::Update() {
  // Checked at each update, so while a local player exists any other state lasts only until the
  // next one.
  if (LocalPlayer(world())) state = NetworkState::World;
}

// The handlers capture this manager by pointer, so it must outlive their registration with the
// client.
void NetworkManagerMMO::OnStartClient() {
  auto& client = world().Get<engine::NetworkClient>();
  client.RegisterHandler<ErrorMsg>(
      [this](engine::NetworkConnection& connection, const ErrorMsg& message) { OnClientError(connection, message); },
      false);
  client.RegisterHandler<CharactersAvailableMsg>(
      [this](const CharactersAvailableMsg& message) { OnClientCharactersAvailable(message); });
  client.RegisterHandler<CharacterCreateFinishMsg>(
      [this](const CharacterCreateFinishMsg& message) { OnCharacterCreateFinish(message); });
  Utils::InvokeMany(this, "OnStartClient_");
}

void NetworkManagerMMO::OnClientConnect(engine::NetworkConnection& connection) {
  // Ready and the player wait for the character selection.
  Utils::InvokeMany(this, "OnClientConnect_", &connection);
}

void NetworkManagerMMO::OnClientDisconnect(engine::NetworkConnection& connection) {
  Log::Info("OnClientDisconnect");
  if (UIPopup* popup = uiPopup.get()) popup->Show("Disconnected.");
  engine::NetworkManager::OnClientDisconnect(connection);
  // Set after the base class has handled the disconnect and before the hooks, which thus already
  // read Offline.
  state = NetworkState::Offline;
  Utils::InvokeMany(this, "OnClientDisconnect_", &connection);
}

// Covers the configured fields only. The state, lobby, selection, onSelection and last character
// list are values of the running session and are left out.
void NetworkManagerMMO::Fields(engine::FieldVisitor& visitor) {
  engine::NetworkManager::Fields(visitor);
  visitor.Field("saveItemInterval", saveItemInterval);
  visitor.Field("uiPopup", uiPopup);
  visitor.Field("uiOutdatedVersion", uiOutdatedVersion);
  visitor.Field("uiOutdatedVersioniOS", uiOutdatedVersioniOS);
  visitor.Field("serverList", serverList);
  visitor.Field("combatLogoutDelay", combatLogoutDelay);
  visitor.Field("selectionLocations", selectionLocations);
  visitor.Field("selectionLocationsSelected", selectionLocationsSelected);
  visitor.Field("selectionCameraLocation", selectionCameraLocation);
  visitor.Field("playerBody", playerBody);
  visitor.Field("playerBeard", playerBeard);
  visitor.Field("playerHair", playerHair);
  visitor.Field("playerClassInfo", playerClassInfo);
  visitor.Field("prefabClassIcon", prefabClassIcon);
  visitor.Field("characterLimit", characterLimit);
  visitor.Field("characterNameMaxLength", characterNameMaxLength);
  visitor.Field("saveInterval", saveInterval);
}

}  // namespace kv
