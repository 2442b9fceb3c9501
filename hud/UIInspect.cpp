/*
 * Runs the panel about the player held in the LocalPlayer service's m_InspectedPlayer; Update
 * polls that reference, so it decides whether the panel is open. While it is set, Update moves the
 * camera, checks the range and refreshes the texts and buttons. Start binds the four invitation
 * buttons once, and their handlers look up both players again at the click. Closing by a button,
 * by message or by distance goes through Close, which hides the panel and also ends the inspection
 * in the service: with the player still inspected, the next Update would show the panel again.
 */
#include "hud/UIInspect.h"

#include <algorithm>
#include <string>

#include "core/support/Utils.h"
#include "engine/assets/Fields.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "hud/common/UIUtils.h"
#include "net/NetworkTime.h"
#include "physics/Collider2D.h"
#include "player/Player.h"
#include "player/input/LocalPlayer.h"
#include "render/camera/Camera.h"
#include "social/Friend.h"
#include "social/SyncListFriends.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Text.h"

namespace kv {
namespace {

// The picture looks at the inspected player's chest, from in front of the world.
constexpr float kCameraRise = 0.4f;
constexpr float kCameraDepth = -10;

// A partyId of 0 or below counts as having no party.
bool InParty(const Player& player) { return player.party.get().partyId > 0; }

bool HasFriendRow(const Player& local, const std::string& name) {
  // Without m_PlayerSyncToOwner the list is not read and the answer is no, which leaves the
  // add-friend button usable.
  if (!local.m_PlayerSyncToOwner) return false;
  const SyncListFriends& rows = local.friendList();
  return std::any_of(rows.begin(), rows.end(), [&name](const Friend& row) { return row.name == name; });
}

void SetUsable(ui::Button* button, bool usable) {
  if (button) button->interactable = usable;
}

}  // namespace

void UIInspect::Start() {
  // The layer numbers are static, so they can be read without an instance; both stay -1 until
  // Start has run.
  m_LayerInspect = engine::Layers::NameToLayer("PlayerInspect");
  m_LayerPlayer = engine::Layers::NameToLayer("Player");
  BindInvitation(m_ButtonParty.get(), [](Player& local, const std::string& name) {
    Player::cmdPartyInvite.Send(local, name);
  });
  BindInvitation(m_ButtonAddFriend.get(), [](Player& local, const std::string& name) {
    Player::cmdAddFriend.Send(local, name);
  });
  BindInvitation(m_ButtonGuildInvite.get(), [](Player& local, const std::string& name) {
    Player::cmdGuildInvite.Send(local, name);
  });
  BindInvitation(m_ButtonTrade.get(), [](Player& local, const std::string& name) {
    Player::cmdTradeRequestSend.Send(local, name);
  });
}

// `send` is a plain function pointer, so the lambdas given in Start can capture nothing and get
// the local player and the name as arguments.
void UIInspect::BindInvitation(ui::Button* button, void (*send)(Player& local, const std::string& name)) {
  UIUtils::BindClick(button, [this, send] {
    const LocalPlayer* service = world().Find<LocalPlayer>();
    Player* local = service ? service->player : nullptr;
    Player* inspected = service ? service->m_InspectedPlayer.get() : nullptr;
    // If either player is gone by the time of the click, nothing is sent, but the window still
    // closes.
    if (local && inspected) send(*local, inspected->name());
    Close();
  });
}

void UIInspect::Update() {
  LocalPlayer* service = world().Find<LocalPlayer>();
  Player* inspected = service ? service->m_InspectedPlayer.get() : nullptr;
  Player* local = service ? service->player : nullptr;
  ShowPanel(inspected != nullptr);
  if (!inspected) return;
  // The distance is measured between the two colliders, which are dereferenced below, so a missing
  // one ends the inspection first.
  if (!local || !local->collider || !inspected->collider) {
    Close();
    return;
  }
  const float distance = Utils::ClosestDistance(*local->collider, *inspected->collider);
  if (engine::Camera* camera = m_Camera.get()) {
    const engine::Vector3 at = inspected->transform().position();
    // A player at (3, 2) puts the camera at (3, 2.4, -10); his own z plays no part.
    camera->transform().position({at.x, at.y + kCameraRise, kCameraDepth});
  }
  // The comparison is strict: a player at exactly interactionRange stays inspected.
  if (distance > local->interactionRange) {
    Close();
    return;
  }
  const std::string name = inspected->name();
  if (ui::Text* description = m_Description.get()) description->text = name + "\nlvl " + std::to_string(inspected->level.get());
  if (ui::Text* honour = m_Honor.get()) honour->text = std::to_string(inspected->honor.get());
  const Party& party = local->party.get();
  // With nextRiskyActionTime at 102, a network time of 101 forbids the party invitation and 102
  // allows it.
  const bool riskyAllowed = world().Get<engine::NetworkTime>().time() >= local->nextRiskyActionTime.get();
  // A local player without a party may invite, and one in a party needs a free place; in both
  // cases the inspected player must have no party.
  SetUsable(m_ButtonParty.get(), (!InParty(*local) || static_cast<int>(party.members.size()) < Party::Capacity) &&
                                     !InParty(*inspected) && riskyAllowed);
  SetUsable(m_ButtonAddFriend.get(), !HasFriendRow(*local, name));
  // The guild's invitation rules and the trade's come with their own windows.
  SetUsable(m_ButtonGuildInvite.get(), false);
  SetUsable(m_ButtonTrade.get(), false);
}

void UIInspect::ShowPanel(bool shown) {
  // Update comes through here each time it runs, so SetActive is called only when the state really
  // changes.
  if (engine::SceneObject* panel = m_Panel.get(); panel && panel->activeSelf() != shown) panel->SetActive(shown);
  // The picture is drawn only while it is seen.
  if (engine::Camera* camera = m_Camera.get()) camera->enabled(shown);
}

void UIInspect::Close() {
  ShowPanel(false);
  if (LocalPlayer* service = world().Find<LocalPlayer>()) service->EndInspection();
}

bool UIInspect::HandleMessage(std::string_view name, const engine::MessageArg& arg) {
  if (name != "Close") return Component::HandleMessage(name, arg);
  Close();
  return true;
}

void UIInspect::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("m_Panel", m_Panel);
  visitor.Field("m_ButtonTrade", m_ButtonTrade);
  visitor.Field("m_ButtonParty", m_ButtonParty);
  visitor.Field("m_ButtonGuildInvite", m_ButtonGuildInvite);
  visitor.Field("m_ButtonAddFriend", m_ButtonAddFriend);
  visitor.Field("m_Description", m_Description);
  visitor.Field("m_Honor", m_Honor);
  visitor.Field("m_Camera", m_Camera);
}

}  // namespace kv
