/*
 * Moves a circle in and out of a trigger zone and checks exactly which enter, stay and exit steps
 * reach which object, and in what order. Journal components append to one shared list, and
 * MoveWalker empties that list before it runs a frame, so a test compares the steps of that one
 * frame. Where a test expects steps from a call outside a frame, it clears the list itself first.
 * The zone is expected to be told before the walker in each pair of steps.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/runtime/Log.h"
#include "physics/Rigidbody2D.h"

namespace engine {
namespace {

// Notes every trigger step it receives as "object:Step(other)".
class TriggerJournal : public Component {
 public:
  explicit TriggerJournal(std::vector<std::string>& journal) : journal_(journal) {}
  std::function<void(Collider2D&)> onEnter;

 protected:
  void OnTriggerEnter2D(Collider2D& other) override {
    Note("Enter", other);
    // Runs after the note, so the entry is in the journal even if the callback throws, and
    // whatever the callback sets off is noted behind it.
    if (onEnter) onEnter(other);
  }
  void OnTriggerStay2D(Collider2D& other) override { Note("Stay", other); }
  void OnTriggerExit2D(Collider2D& other) override { Note("Exit", other); }

 private:
  void Note(const char* step, Collider2D& other) {
    journal_.push_back(sceneObject().name() + ":" + step + "(" + other.name() + ")");
  }
  std::vector<std::string>& journal_;
};

using Steps = std::vector<std::string>;

// First base, so that the journal outlives the world, whose tear-down still reports.
struct Journal {
  std::vector<std::string> journal;
};

class Triggers : public Journal, public PhysicsTest {
 protected:
  // A static trigger zone and a body collider beside it, neither with a rigid body.
  void SetUp() override {
    zone = &Box("zone", {0, 0}, {4, 4});
    zone->isTrigger(true);
    zone->sceneObject().AddComponent<TriggerJournal>(journal);
    walker = &Circle("walker", {10, 0});
    walker->sceneObject().AddComponent<TriggerJournal>(journal);
  }
  void MoveWalker(Vector2 to) {
    walker->transform().position(to);
    // Cleared between the move and the frame, so the steps of earlier frames never mix with this
    // one's.
    journal.clear();
    Frame();
  }

  BoxCollider2D* zone = nullptr;
  CircleCollider2D* walker = nullptr;
};

TEST_F(Triggers, BeginStayAndEndReachBothObjectsWithoutRigidBodies) {
  MoveWalker({1, 0});
  EXPECT_EQ(journal, (Steps{"zone:Enter(walker)", "walker:Enter(zone)"}));
  MoveWalker({1.5f, 0});
  EXPECT_EQ(journal, (Steps{"zone:Stay(walker)", "walker:Stay(zone)"}));
  MoveWalker({10, 0});
  EXPECT_EQ(journal, (Steps{"zone:Exit(walker)", "walker:Exit(zone)"}));
  MoveWalker({10, 1});
  EXPECT_EQ(journal, Steps{});
}

TEST_F(Triggers, EveryFixedStepOfAFrameReportsStay) {
  MoveWalker({1, 0});
  journal.clear();
  Frame(0.06);  // three fixed steps
  // Each of the three steps notes Stay once for the zone and once for the walker: 3 * 2 = 6.
  EXPECT_EQ(journal.size(), 6u);
}

TEST_F(Triggers, ReportedWhateverTheBodiesAre) {
  for (RigidbodyType2D type : {RigidbodyType2D::Dynamic, RigidbodyType2D::Kinematic, RigidbodyType2D::Static}) {
    // Starts each round out of the zone. Otherwise the contact of the round before would go on and
    // the next move would give Stay instead of Enter.
    MoveWalker({10, 0});
    auto& body = walker->sceneObject().AddComponent<Rigidbody2D>();
    body.bodyType(type);
    MoveWalker({1, 0});
    EXPECT_EQ(journal, (Steps{"zone:Enter(walker)", "walker:Enter(zone)"})) << static_cast<int>(type);
    world.Destroy(body);
  }
}

TEST_F(Triggers, DestroyDeactivateAndDisableEndTheContactAtOnce) {
  // The lambdas capture by reference and read walker when they are called, so they follow the new
  // collider that the loop may assign to it.
  const std::function<void()> endings[] = {
      [&] { world.DestroyImmediate(walker->sceneObject()); },
      [&] { walker->sceneObject().SetActive(false); },
      [&] { walker->enabled(false); },
      [&] { zone->enabled(false); },
  };
  for (const auto& end : endings) {
    MoveWalker({1, 0});
    journal.clear();
    end();
    // No frame has run since the ending, so both exits must come from inside the call itself. The
    // frame after it must not report them a second time.
    EXPECT_EQ(journal, (Steps{"zone:Exit(walker)", "walker:Exit(zone)"}));
    journal.clear();
    Frame();
    EXPECT_EQ(journal, Steps{});
    // Back as it was for the next ending.
    if (!world.FindObject("walker")) {
      walker = &Circle("walker", {10, 0});
      walker->sceneObject().AddComponent<TriggerJournal>(journal);
    }
    walker->sceneObject().SetActive(true);
    walker->enabled(true);
    zone->enabled(true);
    MoveWalker({10, 0});
  }
}

TEST_F(Triggers, DestroyingAtTheEndOfTheFrameEndsTheContactThen) {
  MoveWalker({1, 0});
  journal.clear();
  world.Destroy(walker->sceneObject());
  EXPECT_EQ(journal, Steps{});
  Frame();
  // The doomed walker still takes part in the frame's physics step, hence the Stay pair, and the
  // exits follow when it is removed at the end.
  EXPECT_EQ(journal, (Steps{"zone:Stay(walker)", "walker:Stay(zone)", "zone:Exit(walker)", "walker:Exit(zone)"}));
}

TEST_F(Triggers, CollidersOfOneObjectOrOneRigidBodyNeverTouch) {
  // A trigger on the walker's own object, wide enough to cover its first circle. The aggro child
  // below overlaps both but shares the walker's rigid body. The walker's journal would show either
  // contact.
  auto& own = walker->sceneObject().AddComponent<CircleCollider2D>();
  own.isTrigger(true);
  own.radius(2);
  walker->sceneObject().AddComponent<Rigidbody2D>().bodyType(RigidbodyType2D::Kinematic);
  SceneObject& aggro = Place("aggro", {10, 0}, &walker->transform());
  aggro.AddComponent<CircleCollider2D>().isTrigger(true);
  MoveWalker({10, 0.1f});
  EXPECT_EQ(journal, Steps{});
}

TEST_F(Triggers, AChildColliderReportsToItsRigidBodysObjectToo) {
  SceneObject& monster = Place("monster", {10, 5});
  monster.AddComponent<Rigidbody2D>().bodyType(RigidbodyType2D::Kinematic);
  monster.AddComponent<TriggerJournal>(journal);
  SceneObject& aggro = Place("aggro", {10, 5}, &monster.transform());
  aggro.AddComponent<CircleCollider2D>().isTrigger(true);
  aggro.AddComponent<TriggerJournal>(journal);
  MoveWalker({10, 4.5f});
  // The collider's own object hears first, then the object with the rigid body. The walker hears
  // once, and the other it is given is the collider, not the body's object.
  EXPECT_EQ(journal, (Steps{"aggro:Enter(walker)", "monster:Enter(walker)", "walker:Enter(aggro)"}));
}

TEST_F(Triggers, AFailingStepIsLoggedAndTheOthersStillRun) {
  LogCapture log;
  // A second journal on the walker, so one enter step is noted twice for it. The failing one notes
  // before it throws, which makes three entries in all.
  auto& failing = walker->sceneObject().AddComponent<TriggerJournal>(journal);
  failing.onEnter = [](Collider2D&) { throw std::runtime_error("boom"); };
  MoveWalker({1, 0});
  EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
  EXPECT_EQ(journal, (Steps{"zone:Enter(walker)", "walker:Enter(zone)", "walker:Enter(zone)"}));
}

TEST_F(Triggers, AStepThatDisablesAColliderEndsItsContactsCleanly) {
  Circle("other", {1, 1}).sceneObject().AddComponent<TriggerJournal>(journal);
  // Switches the zone off from within its own enter step, while the physics is still reporting
  // contacts.
  zone->GetComponent<TriggerJournal>()->onEnter = [&](Collider2D&) { zone->enabled(false); };
  MoveWalker({1, 0});
  // The first begin switches the zone off: that contact ends at once, before its
  // other side began, and the second never begins.
  ASSERT_EQ(journal.size(), 3u);
  // Which circle begins first is left open, so its name is cut from the entry:
  // "zone:Enter(walker)" gives "walker)", and pop_back drops the bracket.
  std::string first = journal[0].substr(journal[0].find('(') + 1);
  first.pop_back();
  // The circle gets its Exit although it never got an Enter, so a handler for the end must not
  // count on a begin before it.
  EXPECT_EQ(journal, (Steps{"zone:Enter(" + first + ")", "zone:Exit(" + first + ")", first + ":Exit(zone)"}));
  journal.clear();
  Frame();
  EXPECT_EQ(journal, Steps{});
}

}  // namespace
}  // namespace engine
