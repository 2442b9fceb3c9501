/*
 * Checks coroutine routines and delayed invocations, both of which belong to a component and end
 * with it. Time comes from a manual clock: each call of Frame moves it and steps the world once,
 * so tests run without real waiting and choose exactly what falls due in a frame. Routines and
 * invocations write to a journal or a counter, and the tests compare its order and size after each
 * frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/World.h"

namespace engine {
namespace {

// An empty component, there to own the routines and invocations under test.
class Host : public Component {};

class RoutineTest : public ::testing::Test {
 protected:
  // The clock moves before the step, so whatever falls due within these seconds runs in this very
  // frame.
  void Frame(double seconds = 0.1) {
    clock.Advance(seconds);
    world.Step();
  }
  std::vector<std::string> journal;
  // Declared before world, which takes it when constructed; host in turn needs the world.
  ManualClock clock;
  World world{"test", clock};
  Host& host = world.CreateObject("host").AddComponent<Host>();
};

TEST_F(RoutineTest, RunsAtOnceUntilItsFirstWaitThenResumesWhenTheWaitHasCome) {
  // The lambda is kept in a variable because a coroutine reaches its captures through the lambda
  // object, which must still exist when the routine resumes.
  auto routine = [&]() -> Routine {
    journal.push_back("begin");
    co_await NextFrame{};
    journal.push_back("next frame");
    co_await WaitForSeconds{0.25};
    journal.push_back("after 0.25 s");
  };
  host.StartRoutine(routine());
  EXPECT_EQ(journal, (std::vector<std::string>{"begin"}));
  Frame();
  EXPECT_EQ(journal.back(), "next frame");
  Frame();
  Frame();
  EXPECT_EQ(journal.size(), 2u) << "0.2 s of 0.25 s have passed";
  // The wait began in the first frame. This is the third frame since, so 0.3 s have passed and the
  // 0.25 s are over.
  Frame();
  EXPECT_EQ(journal.back(), "after 0.25 s");
}

TEST_F(RoutineTest, AnAwaitedRoutineRunsToItsEndBeforeItsCallerGoesOn) {
  auto inner = [&]() -> Routine {
    journal.push_back("inner begins");
    co_await NextFrame{};
    journal.push_back("inner ends");
  };
  auto outer = [&]() -> Routine {
    journal.push_back("outer begins");
    co_await inner();
    journal.push_back("outer goes on");
  };
  host.StartRoutine(outer());
  EXPECT_EQ(journal, (std::vector<std::string>{"outer begins", "inner begins"}));
  // One frame ends the inner routine and also lets the outer one go on; the return to the caller
  // costs no extra frame.
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"outer begins", "inner begins", "inner ends", "outer goes on"}));
}

TEST_F(RoutineTest, StoppedRoutinesDoNotResume) {
  auto ticker = [&](std::string name) -> Routine {
    while (true) {
      journal.push_back(name);
      co_await NextFrame{};
    }
  };
  RoutineId a = host.StartRoutine(ticker("a"));
  host.StartRoutine(ticker("b"));
  host.StopRoutine(a);
  Frame();
  // Both wrote once when they were started. Routine a was stopped before the frame, so the frame
  // adds a single "b".
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "b"}));
  host.StopAllRoutines();
  Frame();
  EXPECT_EQ(journal.size(), 3u);
}

TEST_F(RoutineTest, ARoutineMayStopItselfAndItsOwnerMayBeDestroyedWhileItWaits) {
  auto selfStopping = [&]() -> Routine {
    co_await NextFrame{};
    journal.push_back("stopping");
    // The routine is running while it is stopped. It carries on to its next wait and is not
    // resumed from there.
    host.StopAllRoutines();
    co_await NextFrame{};
    journal.push_back("never");
  };
  host.StartRoutine(selfStopping());
  Frame();
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"stopping"}));

  Host& other = world.CreateObject("other").AddComponent<Host>();
  other.StartRoutine([&]() -> Routine {
    co_await WaitForSeconds{1};
    journal.push_back("never either");
  }());
  // The routine goes with its owner, so its wait never ends and the journal keeps its single
  // entry.
  world.Destroy(other.sceneObject());
  Frame(2);
  Frame();
  EXPECT_EQ(journal.size(), 1u);
}

TEST_F(RoutineTest, DeactivationStopsRoutines) {
  host.StartRoutine([&]() -> Routine {
    co_await NextFrame{};
    journal.push_back("never");
  }());
  host.sceneObject().SetActive(false);
  // Switching the object on again does not bring back the routine that switching it off ended.
  host.sceneObject().SetActive(true);
  Frame();
  EXPECT_TRUE(journal.empty());
}

TEST_F(RoutineTest, AFailingRoutineEndsWithoutHarm) {
  auto failing = [&]() -> Routine {
    co_await NextFrame{};
    throw std::runtime_error("broken");
  };
  RoutineId id = host.StartRoutine(failing());
  // The exception stays within the world's step, and the routine that threw counts as ended.
  EXPECT_NO_THROW(Frame());
  EXPECT_FALSE(world.scheduler().IsRunning(id));
}

TEST_F(RoutineTest, InvocationsRunAfterTheirDelayAndRepeatingOnesCatchUp) {
  int once = 0, repeated = 0;
  // Delays and steps here are sums of powers of two, so times add up without rounding. This one is
  // due at 0.375: not yet in the frame at 0.25, but in the one at 0.5.
  host.Invoke("Once", 0.375f, [&] { ++once; });
  host.InvokeRepeating("Tick", 1.0f, 1.0f, [&] { ++repeated; });
  Frame(0.25);
  EXPECT_EQ(once, 0);
  Frame(0.25);
  EXPECT_EQ(once, 1);
  EXPECT_FALSE(host.IsInvoking("Once"));
  EXPECT_TRUE(host.IsInvoking("Tick"));
  Frame(0.25);
  EXPECT_EQ(repeated, 0);
  Frame(0.25);  // time 1.0
  EXPECT_EQ(repeated, 1);
  Frame(0.25);
  // A frame's time step is capped at this value, and the next frame has to pass its 2.75 s whole.
  world.time().maximumDeltaTime = 10;
  Frame(2.75);  // time 4.0: ticks at 2, 3 and 4 in one frame
  EXPECT_EQ(repeated, 4);
  host.CancelInvoke("Tick");
  Frame(2);
  EXPECT_EQ(repeated, 4);
}

TEST_F(RoutineTest, InvocationsEndWithTheirOwner) {
  int calls = 0;
  host.InvokeRepeating("Tick", 0, 0.1f, [&] { ++calls; });
  Frame();
  world.Destroy(host.sceneObject());
  Frame();
  // Counted one frame after the Destroy, so the test requires no more than that the calls have
  // stopped by then.
  int before = calls;
  Frame();
  EXPECT_EQ(calls, before);
}

TEST_F(RoutineTest, DueInvocationsRunEarliestFirstAndOnesMadeByACallWaitForTheNextFrame) {
  host.Invoke("Late", 0.2f, [&] { journal.push_back("Late"); });
  // Due at 0.1, this runs before "Late" though it was made after it. "Made" has no delay but still
  // waits for the next frame, so a call that keeps making new ones cannot hold up a frame.
  // "Cancelled" is due in this same frame at 0.2, and is taken out before its turn.
  host.Invoke("Early", 0.1f, [&] {
    journal.push_back("Early");
    host.Invoke("Made", 0, [&] { journal.push_back("Made"); });
    host.CancelInvoke("Cancelled");
  });
  host.Invoke("Cancelled", 0.2f, [&] { journal.push_back("Cancelled"); });
  host.Invoke("Early too", 0.1f, [&] { journal.push_back("Early too"); });
  Frame(0.25);
  EXPECT_EQ(journal, (std::vector<std::string>{"Early", "Early too", "Late"}));
  EXPECT_TRUE(host.IsInvoking("Made"));
  EXPECT_FALSE(host.IsInvoking("Cancelled"));
  Frame();
  EXPECT_EQ(journal.back(), "Made");
  EXPECT_FALSE(host.IsInvoking("Made"));
}

// Repeating and single invocations of different delays and rates, made in any
// order: each frame runs the due ones earliest first, those due together in
// the order they were made.
TEST_F(RoutineTest, InvocationsOfDifferentRatesRunInTheOrderTheyAreDue) {
  const auto note = [&](const char* name) { return [this, name] { journal.push_back(name); }; };
  // At 0.5 s Tick, Beat and Once are due together and run in the order they were made, although
  // Tick has already run and been queued again at 0.25.
  host.InvokeRepeating("Tick", 0.25f, 0.25f, note("Tick"));
  host.InvokeRepeating("Beat", 0.5f, 0.5f, note("Beat"));
  host.Invoke("Once", 0.5f, note("Once"));
  host.Invoke("Soon", 0.125f, note("Soon"));
  // Eight frames reach 1.0 s: Soon at 0.125, Tick at each quarter, Beat at each half and Once at
  // 0.5.
  for (int frame = 0; frame < 8; ++frame) Frame(0.125);
  EXPECT_EQ(journal, (std::vector<std::string>{"Soon", "Tick", "Tick", "Beat", "Once", "Tick", "Tick", "Beat"}));
}

// Counts what the scheduler asked of it ahead of its invocations.
class Prefetched : public Component {
 public:
  void PrefetchForInvocation(int step) const override { ++asked[step]; }
  // One counter per step, 0 and 1. They are mutable because the scheduler asks through a const
  // method.
  mutable int asked[2] = {0, 0};
};

// The look-ahead passes invocations whose owners are gone (they stay queued
// until due): it must not call into freed owners, and it must reach the others.
TEST_F(RoutineTest, TheLookAheadAsksOnlyLivingOwnersForTheirLines) {
  constexpr int kOwners = 12;
  std::vector<Prefetched*> owners;
  int calls = 0;
  for (int i = 0; i < kOwners; ++i) {
    owners.push_back(&world.CreateObject("owner").AddComponent<Prefetched>());
    owners.back()->InvokeRepeating("Tick", 1, 1, [&] { ++calls; });
  }
  // Destroys the owners with odd numbers, which leaves 6 of 12 and puts a dead entry between each
  // two living ones in the queue.
  for (int i = 1; i < kOwners; i += 2) world.Destroy(owners[i]->sceneObject());
  Frame();
  world.time().maximumDeltaTime = 10;
  // Brings the time to 1.0, when the first tick of all owners is due.
  Frame(0.9);
  EXPECT_EQ(calls, kOwners / 2);
  // The first runs before anything looks ahead of it.
  for (int i = 2; i < kOwners; i += 2)
    EXPECT_GT(owners[i]->asked[0] + owners[i]->asked[1], 0) << "owner " << i;
  Frame(1);
  // The 6 living owners have ticked twice, which happens to equal the 12 made at the start.
  EXPECT_EQ(calls, kOwners);
}

}  // namespace
}  // namespace engine
