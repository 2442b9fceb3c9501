/*
 * Loads the shipped start-up scenes and checks the references and lists that the code relies on
 * but that are set in scene data, where a compiler can't notice a missing one. Each scene goes
 * into a world of its own, under that world's scope, and its main components are then looked up by
 * type. Two tests check the wiring inside one scene; the third loads the client's and the server's
 * scenes side by side and compares their managers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "connection/NetworkAuthenticatorMMO.h"
#include "connection/NetworkManagerMMO.h"
#include "connection/PatcherControl.h"
#include "connection/PatcherLoaderView.h"
#include "connection/UICharacterCreation.h"
#include "connection/UICharacterSelection.h"
#include "connection/UILogin.h"
#include "core/items/EquipmentItem.h"
#include "engine/assets/Resources.h"
#include "engine/runtime/Clock.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "ui/widgets/Graphic.h"

namespace kv {
namespace {

// The start-up scenes as the game ships them, loaded into worlds of their own.
class StartUpScenesTest : public ::testing::Test {
 protected:
  // Types are registered and the resource root set before any scene is loaded, because loading
  // needs both: the root to find the file and the types to build its components.
  StartUpScenesTest() {
    RegisterGameTypes();
    engine::Resources::SetRoot(KV_RESOURCES_DIR);
  }
  static const engine::Scene& Scene(const char* path) {
    const auto* scene = engine::Resources::Load<engine::Scene>(path);
    EXPECT_NE(scene, nullptr) << path;
    return *scene;
  }
  // The two worlds are compared by item name. An empty slot becomes an empty string instead of
  // being skipped, so that every later look keeps its index.
  static std::vector<std::string> Names(const std::vector<const EquipmentItem*>& looks) {
    std::vector<std::string> names;
    for (const EquipmentItem* look : looks) names.push_back(look ? look->name() : "");
    return names;
  }

  engine::ManualClock clock;
};

TEST_F(StartUpScenesTest, TheGameSceneWiresTheLoginTheLobbyAndTheCreationWindowToItsManager) {
  engine::World world("game", clock);
  engine::World::Scope scope(world);
  world.LoadScene(Scene("Scenes/Game"));
  auto* manager = world.FindObjectOfType<NetworkManagerMMO>(true);
  // Asserted, as are the other lookups here, because the following lines read through the pointer.
  ASSERT_NE(manager, nullptr);
  // One missing reference makes the whole expression false, so a failure here doesn't tell which;
  // look through the manager's fields in the scene.
  EXPECT_TRUE(manager->uiPopup && manager->uiOutdatedVersion && manager->selectionLocationsSelected &&
              manager->selectionCameraLocation && manager->prefabClassIcon && manager->playerPrefab);
  // Raising the character limit means adding a spot and a marker to the scene as well; with a
  // limit of 4, for example, both counts must be 4.
  EXPECT_EQ(manager->selectionLocations.size(), static_cast<std::size_t>(manager->characterLimit))
      << "one spot for each character an account may have";
  EXPECT_EQ(manager->selectionLocationsSelected->childCount(), manager->characterLimit) << "and a marker for each";
  auto* auth = dynamic_cast<NetworkAuthenticatorMMO*>(manager->authenticator());
  ASSERT_NE(auth, nullptr);
  // The link has to run both ways: the manager names its authenticator, and that one must point
  // back to this same manager and not to another.
  EXPECT_EQ(auth->manager.get(), manager);
  auto* login = world.FindObjectOfType<UILogin>(true);
  ASSERT_NE(login, nullptr);
  EXPECT_TRUE(login->manager && login->auth && login->loginButton && login->selectServerText && login->labelServer &&
              login->contentServerList && login->mainCanvas && login->fetchingServer && login->retryButton);
  // Hidden in the lobby and the world, the panel takes everything the login screen draws with it.
  ASSERT_TRUE(login->panel);
  // Hiding the panel hides what lies beneath it. A graphic placed elsewhere under the login screen
  // would stay visible over the lobby, and its name is printed to find it.
  for (const auto* graphic : login->sceneObject().GetComponentsInChildren<ui::Graphic>(true))
    EXPECT_TRUE(graphic->transform().IsChildOf(login->panel->transform())) << graphic->sceneObject().name();
  auto* lobby = world.FindObjectOfType<UICharacterSelection>(true);
  ASSERT_NE(lobby, nullptr);
  EXPECT_TRUE(lobby->manager && lobby->uiCharacterCreation && lobby->uiConfirmation && lobby->startButton &&
              lobby->deleteButton && lobby->createButton && lobby->quitButton && lobby->panelWaitForConnection);
  auto* creation = world.FindObjectOfType<UICharacterCreation>(true);
  ASSERT_NE(creation, nullptr);
  EXPECT_TRUE(creation->manager && creation->nameInput && creation->createButton && creation->cancelButton &&
              creation->previewClass && creation->PreviewBody && creation->PreviewEyes && creation->PreviewHair);
}

TEST_F(StartUpScenesTest, TheClientsChoicesOfCreationAreTheServersOwn) {
  // The server checks a creation's indices against its own lists.
  engine::World client("client", clock), server("server", clock);
  {
    engine::World::Scope scope(client);
    client.LoadScene(Scene("Scenes/Game"));
  }
  {
    engine::World::Scope scope(server);
    server.LoadScene(Scene("Scenes/World"));
  }
  const auto* ours = client.FindObjectOfType<NetworkManagerMMO>(true);
  const auto* theirs = server.FindObjectOfType<NetworkManagerMMO>(true);
  ASSERT_TRUE(ours && theirs);
  // Order counts as much as content: if the server had one more body at the front, the client's
  // index 0 would mean a different look there.
  EXPECT_EQ(Names(ours->playerBody), Names(theirs->playerBody));
  EXPECT_EQ(Names(ours->playerBeard), Names(theirs->playerBeard));
  EXPECT_EQ(Names(ours->playerHair), Names(theirs->playerHair));
  // Asserted first, because the loop uses one index for both lists and would run past the end of a
  // shorter one.
  ASSERT_EQ(ours->playerClassInfo.size(), theirs->playerClassInfo.size());
  for (std::size_t i = 0; i < ours->playerClassInfo.size(); ++i)
    EXPECT_EQ(ours->playerClassInfo[i].name, theirs->playerClassInfo[i].name) << i;
  // These limits must agree too, or the client would offer a character or a name length that
  // differs from what the server's scene sets.
  EXPECT_EQ(ours->characterLimit, theirs->characterLimit);
  EXPECT_EQ(ours->characterNameMaxLength, theirs->characterNameMaxLength);
}

// The control and the view are checked separately because each holds its own reference to the
// error window: the control for missing metadata, the view for the patcher's errors.
TEST_F(StartUpScenesTest, ThePatcherSceneWiresItsWindows) {
  engine::World world("patcher", clock);
  engine::World::Scope scope(world);
  world.LoadScene(Scene("Scenes/Patcher"));
  auto* control = world.FindObjectOfType<PatcherControl>(true);
  auto* view = world.FindObjectOfType<PatcherLoaderView>(true);
  ASSERT_TRUE(control && view);
  EXPECT_TRUE(control->status && control->updateInfoWindow && control->requiredUpdateMainBuildWindow &&
              control->errorWindow);
  EXPECT_TRUE(view->progressBar && view->progressText && view->versionText && view->errorWindow);
}

}  // namespace
}  // namespace kv
