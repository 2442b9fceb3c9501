// A click in the world: another player is inspected (his body and equipment
// pieces on the inspection layer, the window open while he is within reach),
// a ground item is walked to and asked for on arrival.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/Template.h"
#include "engine/input/Input.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "hud/UIInspect.h"
#include "inventory/ground/ItemDrop.h"
#include "net/NetworkIdentity.h"
#include "physics/CircleCollider2D.h"
#include "player/SubAnimation.h"
#include "player/input/LocalPlayer.h"
#include "render/camera/Camera.h"
#include "tests/player/MovementWorld.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Text.h"

namespace kv::test {
namespace {

using engine::Vector2;

// Alice at (5, 5) on client 0, Bob beside her at (6.5, 5) on client 1; Alice's
// client has a camera to click through, the inspection window and a hat on Bob.
class SelectionTest : public ::testing::Test {
 protected:
  SelectionTest() : alice(worlds.AddWalker(0, "Alice", {5, 5})), bob(worlds.AddWalker(1, "Bob", {6.5f, 5})) {
    worlds.Step(2);
    engine::World::Scope scope(Client());
    engine::SceneObject& eye = Client().CreateObject("Main Camera");
    eye.tag("MainCamera");
    eye.transform().position({5, 5, -10});
    camera = &eye.AddComponent<engine::Camera>();
    camera->orthographicSize = 10;
    Own().cam = camera;
    hat = &Client().CreateObject("Hat");
    hat->transform().SetParent(&BobSeen().transform());
    EquipmentInfo head;
    head.requiredCategory = "Hat";
    head.location = &hat->AddComponent<SubAnimation>();
    BobSeen().equipmentInfo.push_back(head);
    engine::SceneObject& window = Client().CreateObject("Inspect");
    panel = &Client().CreateObject("Panel");
    panel->transform().SetParent(&window.transform());
    panel->SetActive(false);
    inspect = &window.AddComponent<UIInspect>();
    inspect->m_Panel = panel;
    engine::SceneObject& picture = Client().CreateObject("Inspect Camera");
    inspect->m_Camera = &picture.AddComponent<engine::Camera>();
    inspect->m_ButtonParty = &Client().CreateObject("Party").AddComponent<ui::Button>();
    inspect->m_Description = &Client().CreateObject("Description").AddComponent<ui::Text>();
  }

  engine::World& Client() { return worlds.clientWorld(0); }
  Player& Own() { return worlds.On(0, alice); }
  Player& BobSeen() { return worlds.On(0, bob); }
  LocalPlayer& Local() { return Client().Get<LocalPlayer>(); }
  // A left click on the world point, for one frame of every world.
  void ClickAt(Vector2 at) {
    engine::Input& input = Client().input();
    input.SetMousePosition(camera->WorldToScreenPoint({at.x, at.y, 0}));
    input.SetKey(engine::KeyCode::Mouse0, true);
    worlds.Step();
    input.SetKey(engine::KeyCode::Mouse0, false);
    worlds.Step();
  }
  // Bob stands there on the server; the clients' copies walk after him.
  void MoveBob(Vector2 at) {
    {
      engine::World::Scope scope(worlds.serverWorld);
      MovementWorlds::Agent(bob).Warp(at);
    }
    worlds.StepSeconds(2);
  }
  int Layer(const char* name) { return engine::Layers::NameToLayer(name); }

  MovementWorlds worlds;
  Player& alice;
  Player& bob;
  engine::Camera* camera = nullptr;
  engine::SceneObject* hat = nullptr;
  engine::SceneObject* panel = nullptr;
  UIInspect* inspect = nullptr;
};

TEST_F(SelectionTest, AClickOnAnotherPlayerInspectsHimWhileHeIsWithinReach) {
  ClickAt({5, 5});
  EXPECT_EQ(Local().m_InspectedPlayer.get(), nullptr) << "a click passes through the own character";
  ClickAt({6.5f, 5});
  ASSERT_EQ(Local().m_InspectedPlayer.get(), &BobSeen());
  EXPECT_EQ(BobSeen().sceneObject().layer(), Layer("PlayerInspect"));
  EXPECT_EQ(hat->layer(), Layer("PlayerInspect"));
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(inspect->m_Camera->enabled());
  EXPECT_EQ(inspect->m_Camera->transform().position(), engine::Vector3(6.5f, 5.4f, -10));
  EXPECT_EQ(inspect->m_Description->text, "Bob\nlvl 1");
  EXPECT_TRUE(inspect->m_ButtonParty->interactable);
  {
    engine::World::Scope scope(worlds.serverWorld);
    bob.party = Party{.partyId = 3, .members = {"Bob", "Carl"}};
  }
  worlds.Step(2);
  EXPECT_FALSE(inspect->m_ButtonParty->interactable) << "he is in a party already";

  MoveBob({12, 5});
  EXPECT_EQ(Local().m_InspectedPlayer.get(), nullptr) << "out of interaction range";
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(inspect->m_Camera->enabled());
  EXPECT_EQ(BobSeen().sceneObject().layer(), Layer("Player"));
  EXPECT_EQ(hat->layer(), Layer("Player"));
}

TEST_F(SelectionTest, ClosingTheWindowPutsThePlayerBackOnThePlayerLayer) {
  ClickAt({6.5f, 5});
  ASSERT_TRUE(panel->activeSelf());
  {
    engine::World::Scope scope(Client());
    inspect->HandleMessage("Close", {});
  }
  worlds.Step();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(Local().m_InspectedPlayer.get(), nullptr);
  EXPECT_EQ(BobSeen().sceneObject().layer(), Layer("Player"));
}

TEST_F(SelectionTest, AClickOnAGroundItemWalksToItAndAnotherClickOrEscapeForgetsIt) {
  engine::Ref<ItemDrop> drop;
  {
    engine::World::Scope scope(Client());
    engine::SceneObject& object = Client().CreateObject("Herb");
    object.transform().position({10, 5, 0});
    object.AddComponent<engine::NetworkIdentity>();
    drop = &object.AddComponent<ItemDrop>();
    drop->endingPoint = Vector2(10, 5);  // resting
    drop->itemCollider = &object.AddComponent<engine::CircleCollider2D>();
  }
  worlds.Step();
  ClickAt({10, 5});
  EXPECT_EQ(Own().targetItem.get(), drop.get());
  EXPECT_EQ(MovementWorlds::Agent(Own()).destination(), Vector2(10, 5));
  EXPECT_EQ(MovementWorlds::Agent(Own()).stoppingDistance(), 0.5f) << "stops short of the item, within reach";
  ClickAt({5, 12});
  EXPECT_EQ(Own().targetItem.get(), nullptr) << "a new click is a new wish";
  ClickAt({10, 5});
  ASSERT_EQ(Own().targetItem.get(), drop.get());
  Client().input().SetKey(engine::KeyCode::Escape, true);
  worlds.Step();
  Client().input().SetKey(engine::KeyCode::Escape, false);
  EXPECT_EQ(Own().targetItem.get(), nullptr);
}

TEST_F(SelectionTest, TheMarkerSitsOnWhatWasClickedAndOneOnTheGroundGoesWithKeyMovement) {
  const auto marker = engine::Template::Parse(nlohmann::json::parse(R"({"type": "Template", "components": []})"), "m");
  Own().indicatorPrefab = marker.get();
  ClickAt({5, 8});
  engine::Ref<engine::SceneObject> shown = Own().indicator;
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->transform().parent(), nullptr);
  EXPECT_EQ(shown->transform().position(), engine::Vector3(5, 8, 0));
  ClickAt({6.5f, 5});
  EXPECT_EQ(Own().indicator, shown) << "one marker, moved";
  EXPECT_EQ(shown->transform().parent(), &BobSeen().transform());
  engine::Input& input = Client().input();
  input.SetAxis("Horizontal", 1);
  worlds.Step();
  EXPECT_TRUE(shown) << "a marker on a target stays";
  input.SetAxis("Horizontal", 0);
  ClickAt({5, 8});
  EXPECT_EQ(shown->transform().parent(), nullptr);
  input.SetAxis("Horizontal", 1);
  worlds.Step();
  input.SetAxis("Horizontal", 0);
  worlds.Step();
  EXPECT_FALSE(shown) << "walking by keys takes the marker off the ground";
}

}  // namespace
}  // namespace kv::test
