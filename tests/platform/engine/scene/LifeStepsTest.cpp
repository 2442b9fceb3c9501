#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/World.h"

namespace engine {
namespace {

// Writes every life step it sees into a shared journal.
class Recorder : public Component {
 public:
  explicit Recorder(std::vector<std::string>* journal = nullptr, std::string label = "r")
      : journal_(journal), label_(std::move(label)) {}
  std::vector<std::string>* journal_;
  std::string label_;
  std::function<void(Recorder&)> onUpdate;

 protected:
  void Note(const char* step) {
    if (journal_) journal_->push_back(label_ + "." + step);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

// A recorder whose sleep the test controls.
class Sleeper : public Recorder {
 public:
  using Recorder::Recorder;
  using Component::Sleep;
};

class LifeStepsTest : public ::testing::Test {
 protected:
  void Frame(double seconds = 0.1) {
    clock.Advance(seconds);
    world.Step();
  }
  std::vector<std::string> journal;  // outlives the world, whose tear-down still writes to it
  ManualClock clock;
  World world{"test", clock};
};

TEST_F(LifeStepsTest, StepsRunInTheEngineOrder) {
  world.time().fixedDeltaTime = 0.05f;
  SceneObject& object = world.CreateObject("a");
  object.AddComponent<Recorder>(&journal);
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  journal.clear();
  Frame(0.1);
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.FixedUpdate", "r.Update",
                                               "r.LateUpdate"}));
  journal.clear();
  world.Destroy(object);
  EXPECT_TRUE(journal.empty()) << "destruction waits for the end of the frame";
  Frame(0.01);
  EXPECT_EQ(journal, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifeStepsTest, InactiveObjectIsCreatedOnlyWhenActivated) {
  SceneObject& parent = world.CreateObject("parent");
  parent.SetActive(false);
  SceneObject& child = world.CreateObject("child", &parent.transform());
  child.AddComponent<Recorder>(&journal);
  Frame();
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(child.activeInHierarchy());
  for (int i = 0; i < 3; ++i) Frame();  // quiet frames while it waits
  parent.SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  journal.clear();
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.FixedUpdate", "r.FixedUpdate",
                                               "r.FixedUpdate", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
  journal.clear();
  parent.SetActive(false);
  EXPECT_EQ(journal, (std::vector<std::string>{"r.OnDisable"}));
}

TEST_F(LifeStepsTest, DisabledComponentIsCreatedButNotEnabledOrStepped) {
  SceneObject& object = world.CreateObject("a");
  object.SetActive(false);
  auto& recorder = object.AddComponent<Recorder>(&journal);
  recorder.enabled(false);
  object.SetActive(true);
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake"}));
  journal.clear();
  recorder.enabled(true);
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"r.OnEnable", "r.Start", "r.FixedUpdate", "r.FixedUpdate",
                                               "r.FixedUpdate", "r.FixedUpdate", "r.FixedUpdate", "r.Update",
                                               "r.LateUpdate"}));
}

TEST_F(LifeStepsTest, ComponentAddedDuringAFrameStartsOnTheNextFrame) {
  world.time().fixedDeltaTime = 0;
  SceneObject& object = world.CreateObject("a");
  auto& first = object.AddComponent<Recorder>(&journal, "first");
  first.onUpdate = [&](Recorder& self) {
    self.onUpdate = nullptr;
    self.sceneObject().AddComponent<Recorder>(&journal, "second");
  };
  Frame();
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"first.Awake", "first.OnEnable", "first.Start", "first.Update",
                                               "second.Awake", "second.OnEnable", "first.LateUpdate",
                                               "second.Start", "first.Update", "second.Update", "first.LateUpdate",
                                               "second.LateUpdate"}));
}

TEST_F(LifeStepsTest, DestroyedObjectStaysValidUntilTheFrameEndsThenHandlesReadNone) {
  SceneObject& parent = world.CreateObject("parent");
  SceneObject& child = world.CreateObject("child", &parent.transform());
  auto& recorder = child.AddComponent<Recorder>(&journal);
  Ref<SceneObject> parentRef(parent);
  Ref<Recorder> recorderRef(recorder);
  Ref<Transform> childTransform(child.transform());

  world.Destroy(parent);
  world.Destroy(parent);  // twice is harmless
  EXPECT_TRUE(parentRef);
  EXPECT_TRUE(parent.isDestroying());
  EXPECT_EQ(world.FindObject("parent"), nullptr) << "an object on its way out is not found";
  Frame();
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(recorderRef) << "children go with their parent";
  EXPECT_FALSE(childTransform);
  EXPECT_THROW(parentRef->name(), MissingReference);
  EXPECT_TRUE(world.objects().empty());
}

TEST_F(LifeStepsTest, DestroyingOneComponentKeepsTheObject) {
  SceneObject& object = world.CreateObject("a");
  auto& doomed = object.AddComponent<Recorder>(&journal, "doomed");
  object.AddComponent<Recorder>(&journal, "kept");
  Ref<Recorder> doomedRef(doomed);
  world.Destroy(doomed);
  Frame();
  EXPECT_FALSE(doomedRef);
  ASSERT_EQ(object.components().size(), 1u);
  EXPECT_EQ(static_cast<Recorder&>(*object.components()[0]).label_, "kept");
}

TEST_F(LifeStepsTest, DelayedDestructionWaitsForItsTime) {
  SceneObject& object = world.CreateObject("a");
  Ref<SceneObject> ref(object);
  world.Destroy(object, 0.25f);
  Frame(0.1);
  Frame(0.1);
  EXPECT_TRUE(ref);
  Frame(0.1);
  EXPECT_FALSE(ref);
}

TEST_F(LifeStepsTest, AFaultInOneComponentDoesNotStopTheFrame) {
  SceneObject& object = world.CreateObject("a");
  auto& faulty = object.AddComponent<Recorder>(&journal, "faulty");
  faulty.onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
  object.AddComponent<Recorder>(&journal, "healthy");
  journal.clear();
  EXPECT_NO_THROW(Frame());
  EXPECT_NE(std::find(journal.begin(), journal.end(), "healthy.Update"), journal.end());
}

TEST_F(LifeStepsTest, FixedStepsFollowTheClockAndLongFramesAreCapped) {
  world.time().fixedDeltaTime = 0.02f;
  SceneObject& object = world.CreateObject("a");
  object.AddComponent<Recorder>(&journal);
  Frame(0.1);
  auto fixedSteps = [&] { return std::count(journal.begin(), journal.end(), "r.FixedUpdate"); };
  EXPECT_EQ(fixedSteps(), 5);
  EXPECT_FLOAT_EQ(world.time().deltaTime, 0.1f);
  journal.clear();
  Frame(5.0);  // a hitch: counted as the maximum frame length
  EXPECT_FLOAT_EQ(world.time().deltaTime, 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, 5.0f);
  EXPECT_EQ(fixedSteps(), 16);
  EXPECT_EQ(world.time().frameCount, 2);
}

TEST_F(LifeStepsTest, EachWorldKeepsItsOwnTimeAndIsCurrentWhileItSteps) {
  World other("other", clock);
  SceneObject& object = other.CreateObject("a");
  double seenTime = -1;
  auto& recorder = object.AddComponent<Recorder>();
  recorder.onUpdate = [&](Recorder&) {
    seenTime = Time::time();
    EXPECT_EQ(&World::Current(), &other);
  };
  clock.Advance(0.25);
  other.Step();
  EXPECT_DOUBLE_EQ(seenTime, 0.25);
  EXPECT_DOUBLE_EQ(world.time().time, 0.0);
}

TEST_F(LifeStepsTest, ASleeperMissesOnlyItsFrameStepUntilItsTimeOrAWake) {
  world.time().fixedDeltaTime = 0;
  SceneObject& object = world.CreateObject("a");
  auto& sleeper = object.AddComponent<Sleeper>(&journal);
  const auto updates = [&] { return std::count(journal.begin(), journal.end(), "r.Update"); };
  Frame();
  sleeper.Sleep(world.time().unscaledTime + 0.25);
  journal.clear();
  Frame();
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"r.LateUpdate", "r.LateUpdate"}));
  Frame();
  EXPECT_EQ(updates(), 1) << "its time has come";
  EXPECT_FALSE(sleeper.isAsleep());

  sleeper.Sleep();
  object.SetActive(false);
  object.SetActive(true);
  Frame();
  EXPECT_EQ(updates(), 1) << "activation does not wake it";
  sleeper.Wake();
  Frame();
  EXPECT_EQ(updates(), 2);
}

TEST_F(LifeStepsTest, AnObjectIsActiveAndSteppedOnlyWhileEveryAncestorIs) {
  world.time().fixedDeltaTime = 0;
  SceneObject& root = world.CreateObject("root");
  SceneObject& middle = world.CreateObject("middle", &root.transform());
  SceneObject& leaf = world.CreateObject("leaf", &middle.transform());
  leaf.AddComponent<Recorder>(&journal);
  Frame();
  const auto stepped = [&] {
    journal.clear();
    Frame();
    return std::count(journal.begin(), journal.end(), "r.Update") == 1;
  };
  root.SetActive(false);
  EXPECT_FALSE(leaf.activeInHierarchy());
  EXPECT_FALSE(stepped());
  middle.SetActive(false);
  root.SetActive(true);
  EXPECT_FALSE(leaf.activeInHierarchy()) << "its parent is still inactive";
  EXPECT_FALSE(stepped());
  leaf.transform().SetParent(&root.transform());
  EXPECT_TRUE(leaf.activeInHierarchy());
  EXPECT_TRUE(stepped());
  leaf.transform().SetParent(&middle.transform());
  EXPECT_FALSE(leaf.activeInHierarchy());
  middle.SetActive(true);
  EXPECT_TRUE(leaf.activeInHierarchy());
  EXPECT_TRUE(stepped());
}

}  // namespace
}  // namespace engine
