/*
 * Takes a connection from its character list into the world, and writes characters back to the
 * database while they play and when they leave. Open ties the lobby to the network server's
 * messages and disconnect hook, and OnDestroy undoes this. A connection in the manager's lobby map
 * may create, delete or select a character; OnSelect takes it out of that map and enters it in
 * playing_, whose players SaveAll captures. Player saves pass through Save, which also retries the
 * records that a failed write left in unsaved_.
 */
#include "server/lobby/LobbyServer.h"

#include <algorithm>

#include "connection/CharacterCreateFinishMsg.h"
#include "connection/CharacterCreateMsg.h"
#include "connection/CharacterDeleteMsg.h"
#include "connection/CharacterSelectMsg.h"
#include "connection/CharactersAvailableMsg.h"
#include "connection/LoginMsg.h"
#include "connection/NetworkAuthenticatorMMO.h"
#include "connection/NetworkManagerMMO.h"
#include "connection/NetworkStartPositionForClass.h"
#include "core/items/EquipmentItem.h"
#include "core/skills/ScriptableSkill.h"
#include "engine/assets/Template.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "net/NetworkConnection.h"
#include "net/NetworkReader.h"
#include "net/NetworkServer.h"
#include "net/NetworkStartPosition.h"
#include "net/NetworkTime.h"
#include "player/Player.h"
#include "server/StandInBank.h"
#include "server/lobby/CharacterSnapshot.h"
#include "services/SynchronizationContext.h"

namespace kv {
namespace {

using engine::Log;

// The list's entry at the index, or none when the index is outside it or the entry is empty.
template <class T>
T Entry(const std::vector<T>& list, std::int32_t index) {
  // The negative test comes before the cast to an unsigned size, where -1 would become a huge
  // index. For a list of pointers the fallback is null, so OnCreate can refuse a bad index and an
  // empty entry with one test.
  return index >= 0 && index < static_cast<std::int32_t>(list.size()) ? list[static_cast<std::size_t>(index)] : T{};
}

bool Named(const engine::Template* prototype, const std::string& name) {
  // A template without a name of its own is known by the name of its root object.
  return prototype && (prototype->name().empty() ? prototype->root().name : prototype->name()) == name;
}

}  // namespace

void LobbyServer::Open(std::unique_ptr<AccountDatabase> database, std::unique_ptr<IdentityCheck> identity,
                       LobbySettings settings) {
  manager_ = GetComponent<NetworkManagerMMO>();
  authenticator_ = GetComponent<NetworkAuthenticatorMMO>();
  // Checked before any handler or hook is installed, so a failed Open leaves nothing on the
  // network server that points at this lobby.
  if (!manager_ || !authenticator_ || !database || !identity)
    throw std::invalid_argument("the lobby needs the network manager and its authenticator on its object");
  if (!authenticator_->manager) authenticator_->manager = manager_;
  database_ = std::move(database);
  identity_ = std::move(identity);
  settings_ = settings;
  workers_ = std::make_unique<engine::WorkerQueue>(settings.hashThreads,
                                                     world().Get<engine::SynchronizationContext>().poster());
  // The save interval counts from the opening, so the first periodic save comes one full interval
  // later.
  lastSave_ = Now();
  auto& server = world().Get<engine::NetworkServer>();
  // Connections wait for their login, which only the lobby accepts.
  server.authenticator(authenticator_);
  server.RegisterHandler<LoginMsg>(
      [this](engine::NetworkConnection& from, const LoginMsg& message) { OnLogin(from, message); }, false);
  server.RegisterHandler<CharacterCreateMsg>(
      [this](engine::NetworkConnection& from, const CharacterCreateMsg& message) { OnCreate(from, message); });
  server.RegisterHandler<CharacterDeleteMsg>(
      [this](engine::NetworkConnection& from, const CharacterDeleteMsg& message) { OnDelete(from, message); });
  server.RegisterHandler<CharacterSelectMsg>(
      [this](engine::NetworkConnection& from, const CharacterSelectMsg& message) { OnSelect(from, message); });
  // A character made is built from its template and stored; a player entering
  // the world is built and shown to everyone in it.
  server.CountAsAdmission<CharacterCreateMsg>();
  server.CountAsAdmission<CharacterSelectMsg>();
  server.admissionTime = settings.admissionTime;
  // The earlier hook is remembered so that OnDisconnected can pass the event on and OnDestroy can
  // put it back.
  previousDisconnected_ = server.hooks.disconnected;
  server.hooks.disconnected = [this](engine::NetworkConnection& connection) { OnDisconnected(connection); };
}

void LobbyServer::OnDestroy() {
  if (!open()) return;
  // Comes first because it needs the database, which is released last, and the players that
  // playing_ still refers to.
  SaveAll();
  workers_.reset();
  // The handlers and the hook capture this object, so they must be gone before it is. Find allows
  // for a world that no longer has its network server.
  if (auto* server = world().Find<engine::NetworkServer>()) {
    server->UnregisterHandler<LoginMsg>();
    server->UnregisterHandler<CharacterCreateMsg>();
    server->UnregisterHandler<CharacterDeleteMsg>();
    server->UnregisterHandler<CharacterSelectMsg>();
    server->CountAsAdmission<CharacterCreateMsg>(false);
    server->CountAsAdmission<CharacterSelectMsg>(false);
    server->admissionTime = engine::AdmissionQueue::Duration::max();
    server->hooks.disconnected = previousDisconnected_;
  }
  database_.reset();
}

double LobbyServer::Now() const { return world().Get<engine::NetworkTime>().time(); }

void LobbyServer::Update() {
  if (!open()) return;
  // The interval as it is now, so that a change takes effect at once.
  if (Now() < lastSave_ + std::max(manager_->saveInterval, 1.0f)) return;
  SaveAll();
  // Set whether or not the save succeeded: after a failure the next periodic attempt waits a full
  // interval instead of coming with the next update.
  lastSave_ = Now();
}

void LobbyServer::Refuse(engine::NetworkConnection& connection, const std::string& text, bool disconnect) {
  Log::Info("server: connection {} refused: {}", connection.connectionId(), text);
  manager_->ServerSendError(connection, text, disconnect);
  if (!disconnect) return;
  // Sends what is queued, so that the refusal text can leave before the connection closes.
  connection.Flush();
  connection.Disconnect();
}

const std::string* LobbyServer::LobbyAccount(const engine::NetworkConnection& connection, const char* what) const {
  auto found = manager_->lobby.find(&connection);
  // The pointer leads into the lobby map itself and is good only until this connection's entry is
  // erased. OnSelect, which erases it, therefore takes a copy.
  if (found != manager_->lobby.end()) return &found->second;
  Log::Warning("server: {} from connection {} refused: it is not in the lobby", what, connection.connectionId());
  return nullptr;
}

std::vector<CharacterRecord> LobbyServer::Listed(const std::string& account) {
  std::vector<CharacterRecord> characters = database_->Characters(account);
  // The index in a delete or select message is a position in this shortened list, so both handlers
  // look it up here, in the list the client was sent. With a limit of 4 and 6 stored characters,
  // only indexes 0 to 3 exist; a negative limit counts as 0.
  if (characters.size() > static_cast<std::size_t>(std::max(manager_->characterLimit, 0)))
    characters.resize(static_cast<std::size_t>(std::max(manager_->characterLimit, 0)));
  return characters;
}

void LobbyServer::SendCharacters(engine::NetworkConnection& connection, const std::vector<CharacterRecord>& listed) {
  CharactersAvailableMsg message;
  for (const CharacterRecord& record : listed) {
    // The entry is added before the equipment is decoded. A character whose equipment does not
    // read is still listed, without it, so the positions after it stay in step with the indexes
    // the client sends back.
    CharactersAvailableMsg::CharacterPreview& preview = message.characters.emplace_back();
    preview.name = record.name;
    preview.level = record.level;
    preview.className = record.className;
    try {
      preview.equipment = CharacterSnapshot::Equipment(record);
    } catch (const engine::EndOfDataError& error) {
      Log::Error("server: the equipment of {} does not read: {}", record.name, error.what());
    }
  }
  connection.Send(message);
}

const engine::Template* LobbyServer::ClassTemplate(const std::string& className) const {
  // A start position marked for the class is preferred, then a spawnable template of that name,
  // and last the manager's general player template. An unknown class therefore gives null only
  // when there is no general template, so a result does not prove that the name was found.
  for (engine::Transform* position : engine::NetworkStartPosition::All(world()))
    if (const auto* marker = position->sceneObject().GetComponent<NetworkStartPositionForClass>();
        marker && Named(marker->playerPrefab, className))
      return marker->playerPrefab;
  for (const engine::Template* prototype : manager_->spawnPrefabs)
    if (Named(prototype, className)) return prototype;
  return manager_->playerPrefab;
}

void LobbyServer::OnCreate(engine::NetworkConnection& connection, const CharacterCreateMsg& message) {
  const std::string* account = LobbyAccount(connection, "CharacterCreateMsg");
  if (!account) return;
  NetworkManagerMMO& manager = *manager_;
  // Refusals here do not disconnect, so the client stays in the lobby and can try again.
  if (!manager.IsAllowedCharacterName(message.name)) return Refuse(connection, "Invalid character name", false);
  const NetworkManagerMMO::ClassInfo* classInfo = nullptr;
  if (message.classIndex >= 0 && message.classIndex < static_cast<std::int32_t>(manager.playerClassInfo.size()))
    classInfo = &manager.playerClassInfo[static_cast<std::size_t>(message.classIndex)];
  const engine::Template* prototype = classInfo ? ClassTemplate(classInfo->name) : nullptr;
  // Without class info the prototype is null too, so the first test ends the check before
  // classInfo is dereferenced.
  if (!prototype || classInfo->name.empty()) return Refuse(connection, "Invalid character class", false);
  const EquipmentItem* body = Entry(manager.playerBody, message.bodyIndex);
  const EquipmentItem* beard = Entry(manager.playerBeard, message.beardIndex);
  const EquipmentItem* hair = Entry(manager.playerHair, message.hairIndex);
  if (!body || !beard || !hair) return Refuse(connection, "Invalid character look", false);
  try {
    // With a limit of 4, an account with 3 characters may make another and one with 4 may not.
    if (database_->Characters(*account).size() >= static_cast<std::size_t>(std::max(manager.characterLimit, 0)))
      return Refuse(connection, "Character limit reached", false);
    // Asked early to avoid building a player for nothing. AddCharacter has the final word, and its
    // refusal gives the client the same answer.
    if (database_->NameTaken(message.name)) return Refuse(connection, "Name already taken", false);
    // This player exists only so that a new character is captured by the same code as one in play.
    // It is never given to the connection.
    Player& player = manager.CreateCharacter(*prototype, body, beard, hair, message.name, *account, classInfo->name);
    StandInBank::Size(player);
    // A new character's kills feed its level until it chooses a skill to train.
    player.skillExperienceIndex(-1);
    // One clock reading serves both the new skills and the capture, so no time passes between them
    // in the cooldowns that are kept.
    const double now = Now();
    for (const ScriptableSkill* skill : player.skillTemplates)
      if (skill) player.skills.Add(Skill(skill, now));
    CharacterRecord record = CharacterSnapshot::Capture(player, 0, now);
    // Removed before the record is stored, so the temporary player is gone whether the database
    // accepts the name or not.
    world().DestroyImmediate(player.sceneObject());
    if (!database_->AddCharacter(record)) return Refuse(connection, "Name already taken", false);
    Log::Info("server: {} made the {} {}", *account, record.className, record.name);
    connection.Send(CharacterCreateFinishMsg{});
    // Read again from the database, so that the client's next index refers to a list that includes
    // the new character.
    SendCharacters(connection, Listed(*account));
  } catch (const std::exception& error) {
    Log::Error("server: the character {} of {} was not made: {}", message.name, *account, error.what());
    Refuse(connection, "The character could not be made", false);
  }
}

void LobbyServer::OnDelete(engine::NetworkConnection& connection, const CharacterDeleteMsg& message) {
  const std::string* account = LobbyAccount(connection, "CharacterDeleteMsg");
  if (!account) return;
  try {
    const std::vector<CharacterRecord> listed = Listed(*account);
    if (message.index < 0 || message.index >= static_cast<std::int32_t>(listed.size()))
      return Refuse(connection, "No such character", false);
    // Refers to the local list and not to the database, so the name can still be logged after the
    // deletion.
    const CharacterRecord& deleted = listed[static_cast<std::size_t>(message.index)];
    database_->DeleteCharacter(deleted.id);
    Log::Info("server: {} deleted {}", *account, deleted.name);
    SendCharacters(connection, Listed(*account));
  } catch (const DatabaseError& error) {
    Log::Error("server: {}", error.what());
    Refuse(connection, "The character could not be deleted", false);
  }
}

void LobbyServer::OnSelect(engine::NetworkConnection& connection, const CharacterSelectMsg& message) {
  const std::string* lobbyAccount = LobbyAccount(connection, "CharacterSelectMsg");
  if (!lobbyAccount) return;
  // Erasing the lobby entry further down would leave the pointer dangling, while the account is
  // still needed for playing_, the log and the way back.
  const std::string account = *lobbyAccount;
  std::vector<CharacterRecord> listed;
  try {
    listed = Listed(account);
  } catch (const DatabaseError& error) {
    Log::Error("server: {}", error.what());
    return Refuse(connection, "The character could not be loaded", false);
  }
  if (message.index < 0 || message.index >= static_cast<std::int32_t>(listed.size()))
    return Refuse(connection, "No such character", false);
  const CharacterRecord& record = listed[static_cast<std::size_t>(message.index)];
  const engine::Template* prototype = ClassTemplate(record.className);
  engine::SceneObject* object = prototype ? &world().Instantiate(*prototype, {record.x, record.y, 0}) : nullptr;
  Player* player = object ? object->GetComponent<Player>() : nullptr;
  try {
    // A missing template and a template without a Player component are raised as errors, so they
    // share the cleanup and the answer of a record that does not load.
    if (!player) throw std::invalid_argument("no player template for the class " + record.className);
    CharacterSnapshot::Restore(record, *player, Now());
  } catch (const std::exception& error) {
    Log::Error("server: the character {} of {} does not load: {}", record.name, account, error.what());
    if (object) world().DestroyImmediate(*object);
    return Refuse(connection, "The character could not be loaded", false);
  }
  manager_->lobby.erase(&connection);
  if (!world().Get<engine::NetworkServer>().AddPlayerForConnection(connection, *object)) {
    world().DestroyImmediate(*object);
    // The connection goes back to the lobby under the same account, so the client can choose again
    // without a new login.
    manager_->lobby[&connection] = account;
    return Refuse(connection, "The character could not be loaded", false);
  }
  // The record's id is kept with the player because captures need it to write to the same stored
  // character. The reference can become empty if the player is destroyed, so its users test it
  // first.
  playing_[connection.connectionId()] = {account, record.id, engine::Ref<Player>(player)};
  Log::Info("server: {} plays {}", account, record.name);
}

void LobbyServer::OnDisconnected(engine::NetworkConnection& connection) {
  manager_->lobby.erase(&connection);
  checking_.erase(connection.connectionId());
  if (auto found = playing_.find(connection.connectionId()); found != playing_.end()) {
    std::vector<CharacterRecord> leaving;
    // Captured before DestroyPlayerForConnection below removes the player; after that there would
    // be no state left to read.
    if (const Player* player = found->second.player.get())
      leaving.push_back(CharacterSnapshot::Capture(*player, found->second.characterId, Now()));
    playing_.erase(found);
    Save(std::move(leaving));
  }
  world().Get<engine::NetworkServer>().DestroyPlayerForConnection(connection);
  // The earlier hook runs last, when the character has been saved or kept for another try and its
  // player has left the world.
  if (previousDisconnected_) previousDisconnected_(connection);
}

bool LobbyServer::SaveAll() {
  if (!open()) return true;
  std::vector<CharacterRecord> records;
  const double now = Now();
  // Only captures are collected here. The write follows as one batch, together with what an
  // earlier failure left behind.
  for (const auto& [id, playing] : playing_)
    if (const Player* player = playing.player.get())
      records.push_back(CharacterSnapshot::Capture(*player, playing.characterId, now));
  return Save(std::move(records));
}

bool LobbyServer::Save(std::vector<CharacterRecord> records) {
  std::vector<CharacterRecord> all = std::move(unsaved_);
  unsaved_.clear();
  for (CharacterRecord& record : records) {
    // A new capture replaces an older one of the same character. If 7 and 9 are waiting and 7
    // comes in again, the batch holds the old 9 and the new 7, so stale state cannot overwrite
    // fresh state.
    std::erase_if(all, [&](const CharacterRecord& older) { return older.id == record.id; });
    all.push_back(std::move(record));
  }
  // Having nothing to write counts as success and does not touch the database.
  if (all.empty()) return true;
  try {
    database_->SaveCharacters(all);
    return true;
  } catch (const DatabaseError& error) {
    Log::Error("server: {}; {} characters are kept to be saved again", error.what(), all.size());
    // The whole batch is kept, including players who have already left. The next Save tries it
    // again, whether a periodic save or another player's leaving calls it.
    unsaved_ = std::move(all);
    return false;
  }
}

}  // namespace kv
