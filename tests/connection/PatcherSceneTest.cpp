/*
 * Plays the patcher scene against a patcher that answers when the test says so, and checks which
 * window, text or call each answer leads to. The fixture builds the scene by hand and steps it
 * once, so every test starts with a metadata question already waiting. Each question takes one
 * Answer, and a retry or CheckForUpdate must ask again before the next. Progress and errors take
 * another path: the patcher's events go to the loader view, without any question. Two further
 * tests cover the wording of sizes and the notification manager's timing.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "connection/ErrorWindow.h"
#include "connection/NotificationManager.h"
#include "connection/PatcherControl.h"
#include "connection/PatcherLoaderView.h"
#include "connection/RequiredUpdateMainBuildView.h"
#include "connection/UpdateInfoWindow.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Clock.h"
#include "engine/scene/World.h"
#include "services/PlatformServices.h"
#include "services/SynchronizationContext.h"
#include "tests/connection/FakeSignIn.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Image.h"
#include "ui/widgets/Text.h"

namespace kv {
namespace {

using Metadata = engine::ContentPatcher::UpdateMetadata;
using Status = engine::ContentPatcher::UpdateStatus;

// A patcher whose metadata the test gives and which counts what it is told.
class FakeContentPatcher final : public engine::ContentPatcher {
 public:
  // Holds the continuation until the test ends the step, so the scene can be examined while it is
  // still waiting.
  void GetUpdateMetadata(engine::Continuation<std::optional<UpdateMetadata>> done) override {
    ++asked;
    metadata.Begin(std::move(done));
  }
  void ApplyUpdate() override { ++applied; }
  void LoadGame() override { ++loaded; }
  Version version() const override { return std::array<int, 4>{1, 4, 0, 2}; }

  test::PendingStep<std::optional<UpdateMetadata>> metadata;
  int asked = 0, applied = 0, loaded = 0;
};

// The patcher scene: its control, its loader view and its three windows, hidden.
class PatcherSceneTest : public ::testing::Test {
 protected:
  // Builds the scene in the order its start needs: types registered, patcher in place, windows
  // wired and hidden, and then the scene switched on.
  PatcherSceneTest() {
    RegisterGameTypes();
    // Must be set before the scene starts, since starting already asks the patcher for its
    // metadata.
    world.Get<engine::PlatformServices>().patcher = &patcher;
    engine::World::Scope scope(world);
    engine::SceneObject& scene = world.CreateObject("Patcher");
    // Inactive until everything below is wired, so that no component starts with a missing window
    // or text.
    scene.SetActive(false);
    auto object = [&](const char* name, engine::Transform* parent) -> engine::SceneObject& {
      return world.CreateObject(name, parent);
    };
    engine::SceneObject& offer = object("UpdateInfo", &scene.transform());
    updateInfo = &offer.AddComponent<UpdateInfoWindow>();
    updateInfo->patchSizeText = object("Size", &offer.transform()).AddComponent<ui::Text>();
    updateInfo->releaseNotesText = object("Notes", &offer.transform()).AddComponent<ui::Text>();
    updateInfo->okButton = object("Ok", &offer.transform()).AddComponent<ui::Button>();
    updateInfo->cancelButton = object("Cancel", &offer.transform()).AddComponent<ui::Button>();
    // Hidden on its own account, so it stays hidden when the whole scene is switched on below.
    offer.SetActive(false);
    engine::SceneObject& required = object("Required", &scene.transform());
    required.AddComponent<RequiredUpdateMainBuildView>();
    required.SetActive(false);
    engine::SceneObject& failure = object("Error", &scene.transform());
    error = &failure.AddComponent<ErrorWindow>();
    error->errorText = object("Text", &failure.transform()).AddComponent<ui::Text>();
    error->retryButton = object("Retry", &failure.transform()).AddComponent<ui::Button>();
    failure.SetActive(false);
    control = &scene.AddComponent<PatcherControl>();
    control->status = object("Status", &scene.transform()).AddComponent<ui::Text>();
    control->updateInfoWindow = updateInfo;
    control->requiredUpdateMainBuildWindow = required.GetComponent<RequiredUpdateMainBuildView>();
    control->errorWindow = error;
    view = &scene.AddComponent<PatcherLoaderView>();
    view->progressBar = object("Bar", &scene.transform()).AddComponent<ui::Image>();
    view->progressText = object("Progress", &scene.transform()).AddComponent<ui::Text>();
    view->versionText = object("Version", &scene.transform()).AddComponent<ui::Text>();
    // The control and the view share one error window, yet its retry differs by who showed it:
    // after missing metadata it asks the patcher again, after a patcher's error it applies the
    // update again.
    view->errorWindow = error;
    scene.SetActive(true);
    // Runs the start, which sends the first question; that is why `asked` is already 1 when a test
    // begins.
    world.Step();
  }
  // Ends the waiting question and steps the world once so that the answer arrives. An empty
  // optional is still a successful outcome: the patcher replied, but had no metadata.
  void Answer(std::optional<Metadata> metadata) {
    patcher.metadata.End(world.Get<engine::SynchronizationContext>(),
                         engine::TaskOutcome<std::optional<Metadata>>::Success(std::move(metadata)));
    world.Step();
  }
  std::string status() const { return control->status->text; }
  // Reads the object's own flag, which is the one the windows are shown and hidden by; a hidden
  // parent would not change it.
  static bool Shown(const engine::Component* c) { return c->sceneObject().activeSelf(); }

  FakeContentPatcher patcher;  // outlives the world, as services do
  // Declared before the world that is built on it, so it also outlives it.
  engine::ManualClock clock;
  engine::World world{"patcher", clock};
  // The world owns the components behind these pointers; they are good as long as it is.
  PatcherControl* control = nullptr;
  PatcherLoaderView* view = nullptr;
  UpdateInfoWindow* updateInfo = nullptr;
  ErrorWindow* error = nullptr;
};

// Walks three answers in one scene: no metadata leads to the error window, a main build to the
// required update window, and no update straight into the game.
TEST_F(PatcherSceneTest, EachAnswerOfThePatcherLeadsWhereItShould) {
  EXPECT_EQ(status(), "Get datas infos");
  EXPECT_EQ(view->versionText->text, "1.4.0.2");
  Answer(std::nullopt);
  EXPECT_EQ(status(), "no datas infos");
  ASSERT_TRUE(Shown(error)) << "no metadata offers to try again or to quit";
  EXPECT_TRUE(Shown(error->retryButton.get()));
  error->retryButton->onClick.Invoke();
  EXPECT_FALSE(Shown(error));
  // One question from the start and one from the retry button.
  EXPECT_EQ(patcher.asked, 2);
  Answer(Metadata{Status::MainBuild, 0, ""});
  EXPECT_EQ(status(), "main update required");
  EXPECT_TRUE(Shown(control->requiredUpdateMainBuildWindow.get()));
  // A required main build must hold the player back, so the game isn't loaded.
  EXPECT_EQ(patcher.loaded, 0);

  // The last answer used up the waiting question, so a new one has to be asked before answering
  // again.
  control->CheckForUpdate();
  Answer(Metadata{Status::None, 0, ""});
  EXPECT_EQ(status(), "loadgame");
  EXPECT_EQ(patcher.loaded, 1);
}

TEST_F(PatcherSceneTest, APatchIsOfferedWithItsSizeAndNotesAndOkHandsOver) {
  Answer(Metadata{Status::Patch, 1536, "New quests"});
  EXPECT_EQ(status(), "update required");
  ASSERT_TRUE(Shown(updateInfo));
  // 1536 bytes divided by 1024 is 1.5, hence kilobytes with one decimal.
  EXPECT_EQ(updateInfo->patchSizeText->text, "1.5 KB");
  EXPECT_EQ(updateInfo->releaseNotesText->text, "New quests");
  updateInfo->okButton->onClick.Invoke();
  EXPECT_FALSE(Shown(updateInfo));
  EXPECT_EQ(patcher.applied, 1);
  EXPECT_EQ(patcher.loaded, 0) << "the patcher loads the game once the patch is in";

  // Asked again, one OK still applies once.
  control->CheckForUpdate();
  Answer(Metadata{Status::Patch, 10, ""});
  updateInfo->okButton->onClick.Invoke();
  // One from the first offer and one from this. Had the button's handler been added anew with each
  // offer, the second click would have applied twice and made it 3.
  EXPECT_EQ(patcher.applied, 2);
  control->CheckForUpdate();
  Answer(Metadata{Status::Patch, 10, ""});
  updateInfo->cancelButton->onClick.Invoke();
  // Quitting stays asked for this whole program; nothing else here reads it.
  EXPECT_TRUE(engine::Application::quitRequested()) << "cancel quits";
  // Still the two from before: cancelling applies nothing.
  EXPECT_EQ(patcher.applied, 2);
}

// Raises the patcher's events directly; the question asked at the start stays unanswered and isn't
// needed for them.
TEST_F(PatcherSceneTest, ProgressFillsTheBarAndAnErrorShowsTheWindow) {
  patcher.onProgressChanged.Invoke({0.5f, "Downloading the patch"});
  EXPECT_FLOAT_EQ(view->progressBar->fillAmount, 0.5f);
  EXPECT_EQ(view->progressText->text, "Downloading the patch");
  // Of the three fields the window shows the first, the sentence for the player; the technical
  // detail behind it must not appear in the text.
  patcher.onError.Invoke({"The patch is damaged: its checksum does not match.", "SHA-256 ...", ""});
  ASSERT_TRUE(Shown(error));
  EXPECT_EQ(error->errorText->text, "The patch is damaged: its checksum does not match.");
  error->retryButton->onClick.Invoke();
  EXPECT_EQ(patcher.applied, 1) << "a retry applies again";
}

// The value is divided by 1024 until it fits its unit, and zeros at the end are dropped: 2359296 /
// 1024 / 1024 is 2.25, so "2.25 MB", while 1024 reads "1 KB" and not "1.00 KB". 1288490189 is a
// hair over 1.2 GB and shows the rounding.
TEST(UpdateInfoWindowTest, SizesReadInUnitsOf1024WithAtMostTwoDecimals) {
  for (const auto& [bytes, text] : std::vector<std::pair<std::int64_t, std::string>>{
           {0, "0 B"}, {512, "512 B"}, {1024, "1 KB"}, {1536, "1.5 KB"}, {2359296, "2.25 MB"}, {1288490189, "1.2 GB"}})
    EXPECT_EQ(UpdateInfoWindow::ReadableSize(bytes), text) << bytes;
}

// The desktop's notifications, recorded.
class RecordedNotifications final : public engine::LocalNotifications {
 public:
  void RegisterChannel(const Channel& channel) override { channels.push_back(channel); }
  void CancelAllScheduledNotifications() override { ++cancels; }
  std::vector<Channel> channels;
  int cancels = 0;
};

TEST(NotificationManagerTest, TheChannelIsRegisteredAndRemindersAreCancelledEveryMinute) {
  RegisterGameTypes();
  RecordedNotifications notifications;
  engine::ManualClock clock;
  engine::World world("notifications", clock);
  // In place before the first step, in which the manager registers its channel.
  world.Get<engine::PlatformServices>().notifications = &notifications;
  world.CreateObject("Notifications").AddComponent<NotificationManager>();
  world.Step();
  ASSERT_EQ(notifications.channels.size(), 1u);
  EXPECT_EQ(notifications.channels[0].id, "KVR");
  EXPECT_EQ(notifications.channels[0].name, "Korvanth");
  EXPECT_EQ(notifications.channels[0].description, "KVR Notifications");
  EXPECT_EQ(notifications.channels[0].importance, engine::LocalNotifications::Importance::Default);
  // Starting cancels reminders as well, so the count at that point is taken as the base for those
  // that follow.
  const int atStart = notifications.cancels;
  EXPECT_GE(atStart, 1);
  // 1210 steps of 0.1 seconds make 121 seconds, past the marks at 60 and 120 but well short of
  // 180. The extra second leaves room for the rounding error that adding 0.1 so often builds up.
  for (int i = 0; i < 1210; ++i) {
    clock.Advance(0.1);
    world.Step();
  }
  EXPECT_EQ(notifications.cancels - atStart, 2) << "once a minute";
}

}  // namespace
}  // namespace kv
