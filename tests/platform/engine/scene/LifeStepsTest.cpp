/*
 * Checks when a world calls the life steps of its components, by having recorder components write
 * each call into a journal and comparing that with the expected sequence. Time comes from a manual
 * clock: a test advances it, then steps the world once, so the number of fixed steps in a frame is
 * known beforehand. A recorder can also run an act inside a chosen step, which is how the tests
 * change, destroy or add things in the middle of a frame. The journal has to outlive the world
 * that writes to it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

#include "engine/scene/World.h"

namespace engine {
namespace {

// Writes every life step it sees into a shared journal.
class Recorder : public Component {
 public:
  // Without a journal the recorder notes nothing but still runs its act.
  explicit Recorder(std::vector<std::string>* journal = nullptr, std::string label = "r")
      : journal_(journal), label_(std::move(label)) {}
  std::vector<std::string>* journal_;
  std::string label_;
  // Runs in the named step, after it is noted.
  std::function<void(Recorder&)> act;
  // Compared by text with the names passed to Note, so a misspelt step would simply never run the
  // act.
  std::string actIn = "Update";

 protected:
  // The note comes before the act, so whatever the act sets off is journaled after the step it
  // happened in: "a.Update c.OnDisable".
  void Note(const char* step) {
    if (journal_) journal_->push_back(label_ + "." + step);
    if (!act || actIn != step) return;
    const auto run = act;  // the act may replace itself
    run(*this);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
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
  // The clock moves first, since the step measures its frame from it; stepping alone would give a
  // frame of no length.
  void Frame(double seconds = 0.1) {
    clock.Advance(seconds);
    world.Step();
  }
  std::vector<std::string> journal;  // outlives the world, whose tear-down still writes to it
  ManualClock clock;
  // Declared last, so it is built after its clock and destroyed before the clock and the journal.
  World world{"test", clock};
};

TEST_F(LifeStepsTest, StepsRunInTheEngineOrder) {
  // A frame of 0.1 s then holds two fixed steps of 0.05 s.
  world.time().fixedDeltaTime = 0.05f;
  SceneObject& object = world.CreateObject("a");
  object.AddComponent<Recorder>(&journal);
  // On an active object both steps run inside AddComponent; only Start waits for the next frame.
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  journal.clear();
  Frame(0.1);
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.FixedUpdate", "r.Update",
                                               "r.LateUpdate"}));
  journal.clear();
  world.Destroy(object);
  EXPECT_TRUE(journal.empty()) << "destruction waits for the end of the frame";
  // Too short for a fixed step, and the doomed object gets no Update either: only its two closing
  // steps are left.
  Frame(0.01);
  EXPECT_EQ(journal, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifeStepsTest, InactiveObjectIsCreatedOnlyWhenActivated) {
  SceneObject& parent = world.CreateObject("parent");
  // Set before the child is made, so the recorder is added under an inactive ancestor and its
  // Awake is held back.
  parent.SetActive(false);
  SceneObject& child = world.CreateObject("child", &parent.transform());
  child.AddComponent<Recorder>(&journal);
  Frame();
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(child.activeInHierarchy());
  for (int i = 0; i < 3; ++i) Frame();  // quiet frames while it waits
  // The held Awake and OnEnable run inside this call, before any frame.
  parent.SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  journal.clear();
  Frame();
  // Five fixed steps belong to this 0.1 s frame alone; the four frames spent waiting leave no
  // backlog to catch up on.
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.FixedUpdate", "r.FixedUpdate",
                                               "r.FixedUpdate", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
  journal.clear();
  parent.SetActive(false);
  EXPECT_EQ(journal, (std::vector<std::string>{"r.OnDisable"}));
}

TEST_F(LifeStepsTest, DisabledComponentIsCreatedButNotEnabledOrStepped) {
  SceneObject& object = world.CreateObject("a");
  // Deactivated first, because AddComponent on an active object would run OnEnable before the
  // recorder could be disabled.
  object.SetActive(false);
  auto& recorder = object.AddComponent<Recorder>(&journal);
  recorder.enabled(false);
  object.SetActive(true);
  Frame();
  // Awake asks only for an active object, while OnEnable, Start and the frame steps also need the
  // component enabled.
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake"}));
  journal.clear();
  recorder.enabled(true);
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"r.OnEnable", "r.Start", "r.FixedUpdate", "r.FixedUpdate",
                                               "r.FixedUpdate", "r.FixedUpdate", "r.FixedUpdate", "r.Update",
                                               "r.LateUpdate"}));
}

TEST_F(LifeStepsTest, ComponentAddedDuringAFrameStartsOnTheNextFrame) {
  // Zero turns the fixed steps off, which keeps the journal to one Update and one LateUpdate a
  // frame.
  world.time().fixedDeltaTime = 0;
  SceneObject& object = world.CreateObject("a");
  auto& first = object.AddComponent<Recorder>(&journal, "first");
  first.act = [&](Recorder& self) {
    // Cleared so that only the first Update adds a component; otherwise each later frame would add
    // one more.
    self.act = nullptr;
    self.sceneObject().AddComponent<Recorder>(&journal, "second");
  };
  Frame();
  Frame();
  // The new component wakes at once in the middle of first's Update, but gets neither Update nor
  // LateUpdate in that frame. In the next one its Start comes ahead of all updates, even that of
  // the older component.
  EXPECT_EQ(journal, (std::vector<std::string>{"first.Awake", "first.OnEnable", "first.Start", "first.Update",
                                               "second.Awake", "second.OnEnable", "first.LateUpdate",
                                               "second.Start", "first.Update", "second.Update", "first.LateUpdate",
                                               "second.LateUpdate"}));
}

TEST_F(LifeStepsTest, DestroyedObjectStaysValidUntilTheFrameEndsThenHandlesReadNone) {
  SceneObject& parent = world.CreateObject("parent");
  SceneObject& child = world.CreateObject("child", &parent.transform());
  auto& recorder = child.AddComponent<Recorder>(&journal);
  // The handles are what the test may ask after the frame: the plain references dangle once the
  // objects are gone.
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
  // Using an empty handle throws instead of following a null pointer.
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
  // The object's transform is not counted here, so one recorder is left of the two.
  ASSERT_EQ(object.components().size(), 1u);
  EXPECT_EQ(static_cast<Recorder&>(*object.components()[0]).label_, "kept");
}

TEST_F(LifeStepsTest, DelayedDestructionWaitsForItsTime) {
  SceneObject& object = world.CreateObject("a");
  Ref<SceneObject> ref(object);
  // Due at 0.25 s: the frames at 0.1 and 0.2 come too early, and the one at 0.3 is the first to
  // reach it.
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
  // Added first and throwing in its Update, so the healthy recorder's Update can only come if the
  // frame goes on past the fault.
  faulty.act = [](Recorder&) { throw std::runtime_error("boom"); };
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
  // The capped 1/3 s holds 16 whole steps of 0.02 s; the full 5 s would have asked for 250.
  EXPECT_EQ(fixedSteps(), 16);
  EXPECT_EQ(world.time().frameCount, 2);
}

TEST_F(LifeStepsTest, EachWorldKeepsItsOwnTimeAndIsCurrentWhileItSteps) {
  World other("other", clock);
  SceneObject& object = other.CreateObject("a");
  // A value no clock gives here, so the check below also fails if the act never ran.
  double seenTime = -1;
  auto& recorder = object.AddComponent<Recorder>();
  recorder.act = [&](Recorder&) {
    seenTime = Time::time();
    EXPECT_EQ(&World::Current(), &other);
  };
  clock.Advance(0.25);
  other.Step();
  EXPECT_DOUBLE_EQ(seenTime, 0.25);
  // Both worlds share the clock, but a world's time moves only when it steps, and this one never
  // did.
  EXPECT_DOUBLE_EQ(world.time().time, 0.0);
}

TEST_F(LifeStepsTest, ASleeperMissesOnlyItsFrameStepUntilItsTimeOrAWake) {
  world.time().fixedDeltaTime = 0;
  SceneObject& object = world.CreateObject("a");
  auto& sleeper = object.AddComponent<Sleeper>(&journal);
  const auto updates = [&] { return std::count(journal.begin(), journal.end(), "r.Update"); };
  Frame();
  // Now is 0.1 s, so it sleeps until 0.35: the frames at 0.2 and 0.3 miss their Update, and the
  // one at 0.4 has it.
  sleeper.Sleep(world.time().unscaledTime + 0.25);
  journal.clear();
  Frame();
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"r.LateUpdate", "r.LateUpdate"}));
  Frame();
  EXPECT_EQ(updates(), 1) << "its time has come";
  EXPECT_FALSE(sleeper.isAsleep());

  // Without a time it sleeps until Wake, however many frames pass.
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
  // Runs one frame and tells whether the leaf was updated exactly once in it; the journal is
  // emptied first so that earlier frames do not count.
  const auto stepped = [&] {
    journal.clear();
    Frame();
    return std::count(journal.begin(), journal.end(), "r.Update") == 1;
  };
  root.SetActive(false);
  EXPECT_FALSE(leaf.activeInHierarchy());
  EXPECT_FALSE(stepped());
  // Turned off before the root comes back, so the leaf still has one inactive ancestor of its own.
  middle.SetActive(false);
  root.SetActive(true);
  EXPECT_FALSE(leaf.activeInHierarchy()) << "its parent is still inactive";
  EXPECT_FALSE(stepped());
  // Moving the leaf past the inactive object activates it at once, without a call to SetActive.
  leaf.transform().SetParent(&root.transform());
  EXPECT_TRUE(leaf.activeInHierarchy());
  EXPECT_TRUE(stepped());
  leaf.transform().SetParent(&middle.transform());
  EXPECT_FALSE(leaf.activeInHierarchy());
  middle.SetActive(true);
  EXPECT_TRUE(leaf.activeInHierarchy());
  EXPECT_TRUE(stepped());
}

// Three started components, one per object, in the order a, b, c.
struct Trio {
  Sleeper* a;
  Sleeper* b;
  Sleeper* c;
};

// One row of the table below. The actor is a pointer to a member of Trio, so a row can name it
// before any trio exists; prepare may be null, while change must be set.
struct ChangeInAStep {
  const char* name;
  std::function<void(Trio&)> prepare;  // then a frame, not journaled
  Sleeper* Trio::*actor;
  const char* step;
  std::function<void(Trio&)> change;  // made once, from the actor's step
  // The journal of the frame of the change and of the next one, a word for each step.
  const char* first;
  const char* second;
};

// One string for a whole frame lets a failed comparison show the full order; an empty journal
// gives an empty string.
std::string Joined(const std::vector<std::string>& journal) {
  std::ostringstream out;
  for (std::size_t i = 0; i < journal.size(); ++i) out << (i ? " " : "") << journal[i];
  return out.str();
}

// A change counts at once, but the running pass only moves forward through a, b, c. When a enables
// c, c still gets its Update in that frame; when c enables a, the pass is already beyond a, which
// misses Update and joins again at LateUpdate, in its old place. Destruction is the exception: its
// closing steps wait until the frame ends.
TEST_F(LifeStepsTest, ChangesMadeInsideAStepTakeEffectInTheEngineOrder) {
  // The whole frame with nothing disabled: one fixed step, since frame and fixed step are both 0.1
  // s.
  constexpr const char* kAll =
      "a.FixedUpdate b.FixedUpdate c.FixedUpdate a.Update b.Update c.Update a.LateUpdate b.LateUpdate c.LateUpdate";
  constexpr const char* kAB = "a.FixedUpdate b.FixedUpdate a.Update b.Update a.LateUpdate b.LateUpdate";
  constexpr const char* kBC = "b.FixedUpdate c.FixedUpdate b.Update c.Update b.LateUpdate c.LateUpdate";
  constexpr const char* kAC = "a.FixedUpdate c.FixedUpdate a.Update c.Update a.LateUpdate c.LateUpdate";
  const auto disableC = [](Trio& t) { t.c->enabled(false); };
  const auto disableA = [](Trio& t) { t.a->enabled(false); };
  const std::vector<ChangeInAStep> cases = {
      {"a disables c", nullptr, &Trio::a, "Update", disableC,
       "a.FixedUpdate b.FixedUpdate c.FixedUpdate a.Update c.OnDisable b.Update a.LateUpdate b.LateUpdate", kAB},
      {"c disables a", nullptr, &Trio::c, "Update", disableA,
       "a.FixedUpdate b.FixedUpdate c.FixedUpdate a.Update b.Update c.Update a.OnDisable b.LateUpdate c.LateUpdate",
       kBC},
      {"a enables c", disableC, &Trio::a, "Update", [](Trio& t) { t.c->enabled(true); },
       "a.FixedUpdate b.FixedUpdate a.Update c.OnEnable b.Update c.Update a.LateUpdate b.LateUpdate c.LateUpdate",
       kAll},
      {"c enables a", disableA, &Trio::c, "Update", [](Trio& t) { t.a->enabled(true); },
       "b.FixedUpdate c.FixedUpdate b.Update c.Update a.OnEnable a.LateUpdate b.LateUpdate c.LateUpdate", kAll},
      {"a disables and enables c", nullptr, &Trio::a, "Update",
       [](Trio& t) {
         // Both calls take effect on the spot, so c is told twice, and it still has its turn after
         // b.
         t.c->enabled(false);
         t.c->enabled(true);
       },
       "a.FixedUpdate b.FixedUpdate c.FixedUpdate a.Update c.OnDisable c.OnEnable b.Update c.Update a.LateUpdate "
       "b.LateUpdate c.LateUpdate",
       kAll},
      {"a deactivates c's object", nullptr, &Trio::a, "Update", [](Trio& t) { t.c->sceneObject().SetActive(false); },
       "a.FixedUpdate b.FixedUpdate c.FixedUpdate a.Update c.OnDisable b.Update a.LateUpdate b.LateUpdate", kAB},
      {"a activates c's object", [](Trio& t) { t.c->sceneObject().SetActive(false); }, &Trio::a, "Update",
       [](Trio& t) { t.c->sceneObject().SetActive(true); },
       "a.FixedUpdate b.FixedUpdate a.Update c.OnEnable b.Update c.Update a.LateUpdate b.LateUpdate c.LateUpdate",
       kAll},
      {"a adds a component to c's object", nullptr, &Trio::a, "Update",
       [](Trio& t) { t.c->sceneObject().AddComponent<Recorder>(t.a->journal_, "d"); },
       "a.FixedUpdate b.FixedUpdate c.FixedUpdate a.Update d.Awake d.OnEnable b.Update c.Update a.LateUpdate "
       "b.LateUpdate c.LateUpdate",
       "d.Start a.FixedUpdate b.FixedUpdate c.FixedUpdate d.FixedUpdate a.Update b.Update c.Update d.Update "
       "a.LateUpdate b.LateUpdate c.LateUpdate d.LateUpdate"},
      {"a destroys c", nullptr, &Trio::a, "Update", [](Trio& t) { Destroy(*t.c); },
       "a.FixedUpdate b.FixedUpdate c.FixedUpdate a.Update b.Update a.LateUpdate b.LateUpdate c.OnDisable "
       "c.OnDestroy",
       kAB},
      {"b destroys its object", nullptr, &Trio::b, "Update", [](Trio& t) { Destroy(t.b->sceneObject()); },
       "a.FixedUpdate b.FixedUpdate c.FixedUpdate a.Update b.Update c.Update a.LateUpdate c.LateUpdate b.OnDisable "
       "b.OnDestroy",
       kAC},
      {"a wakes c", [](Trio& t) { t.c->Sleep(); }, &Trio::a, "Update", [](Trio& t) { t.c->Wake(); }, kAll, kAll},
      {"a wakes c after b is gone",
       [](Trio& t) {
         // The frame after prepare removes b for good, so c is woken in a world where its
         // neighbour has already gone.
         Destroy(*t.b);
         t.c->Sleep();
       },
       &Trio::a, "Update", [](Trio& t) { t.c->Wake(); }, kAC, kAC},
      {"c wakes a", [](Trio& t) { t.a->Sleep(); }, &Trio::c, "Update", [](Trio& t) { t.a->Wake(); },
       "a.FixedUpdate b.FixedUpdate c.FixedUpdate b.Update c.Update a.LateUpdate b.LateUpdate c.LateUpdate", kAll},
      {"a puts c to sleep", nullptr, &Trio::a, "Update", [](Trio& t) { t.c->Sleep(); },
       "a.FixedUpdate b.FixedUpdate c.FixedUpdate a.Update b.Update a.LateUpdate b.LateUpdate c.LateUpdate",
       "a.FixedUpdate b.FixedUpdate c.FixedUpdate a.Update b.Update a.LateUpdate b.LateUpdate c.LateUpdate"},
      {"a disables c in the fixed step", nullptr, &Trio::a, "FixedUpdate", disableC,
       "a.FixedUpdate c.OnDisable b.FixedUpdate a.Update b.Update a.LateUpdate b.LateUpdate", kAB},
      {"c disables a in the late step", nullptr, &Trio::c, "LateUpdate", disableA,
       "a.FixedUpdate b.FixedUpdate c.FixedUpdate a.Update b.Update c.Update a.LateUpdate b.LateUpdate c.LateUpdate "
       "a.OnDisable",
       kBC},
      {"c enables a after b is gone",
       [](Trio& t) {
         // With b removed and a disabled, c steps alone until it enables a, which then runs ahead
         // of c again.
         Destroy(*t.b);
         t.a->enabled(false);
       },
       &Trio::c, "Update", [](Trio& t) { t.a->enabled(true); },
       "c.FixedUpdate c.Update a.OnEnable a.LateUpdate c.LateUpdate", kAC},
  };
  for (const ChangeInAStep& change : cases) {
    SCOPED_TRACE(change.name);
    std::vector<std::string> steps;  // outlives the world
    World trioWorld("trio", clock);
    trioWorld.time().fixedDeltaTime = 0.1f;
    Trio trio{};
    // The order of creation is the order of stepping that the expected journals rely on.
    for (const auto& [member, label] : {std::pair{&Trio::a, "a"}, std::pair{&Trio::b, "b"}, std::pair{&Trio::c, "c"}})
      trio.*member = &trioWorld.CreateObject(label).AddComponent<Sleeper>(&steps, label);
    const auto frame = [&] {
      clock.Advance(0.1);
      trioWorld.Step();
      // Hands over the frame's notes and leaves the journal empty for the next frame.
      return Joined(std::exchange(steps, {}));
    };
    // Runs the Start steps here, so they do not turn up in the compared journals. The frame after
    // prepare does the same for the steps that prepare sets off.
    frame();
    if (change.prepare) change.prepare(trio);
    frame();
    Sleeper& actor = *(trio.*change.actor);
    actor.actIn = change.step;
    actor.act = [&](Recorder& self) {
      // Cleared before the change, so the second frame shows its lasting effect and not a repeat.
      self.act = nullptr;
      change.change(trio);
    };
    EXPECT_EQ(frame(), change.first);
    EXPECT_EQ(frame(), change.second);
  }
}

}  // namespace
}  // namespace engine
