/*
 * Plays scripts against made-up times instead of a clock. Parse turns the text into steps; each
 * Feed call takes the time in seconds, applies the steps now due to an Input and returns their
 * texts joined by "; ". The Input keeps its key and button state between calls, so the tests call
 * EndFrame where a frame would end.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/InputScript.h"
#include "engine/input/Input.h"

namespace kv {
namespace {

// For scripts without a wait step, where the answer makes no difference.
bool Never() { return false; }

TEST(InputScript, PlaysItsStepsWhenTheyAreDue) {
  std::string problem;
  auto script = InputScript::Parse("# walk right, then click\n0.5 key D down\n\n1.0 key D up\n1.0 click 320 180\n",
                                   problem);
  ASSERT_TRUE(script) << problem;
  engine::Input input;
  EXPECT_EQ(script->Feed(input, 0.4, Never), "");
  EXPECT_FALSE(input.GetKey(engine::KeyCode::D));
  // A step is due at exactly its own time, not only after it.
  EXPECT_EQ(script->Feed(input, 0.5, Never), "key D down");
  EXPECT_TRUE(input.GetKey(engine::KeyCode::D));
  input.EndFrame();
  EXPECT_EQ(script->Feed(input, 1.0, Never), "key D up; click 320 180");
  EXPECT_FALSE(input.GetKey(engine::KeyCode::D));
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_EQ(input.mousePosition().x, 320);
  // A click is one step but two events: the press shows in the feed at 1.0, and by the feed at 1.1
  // the button is up again.
  input.EndFrame();
  script->Feed(input, 1.1, Never);
  EXPECT_FALSE(input.GetMouseButton(0));
  EXPECT_TRUE(script->finished());
}

TEST(InputScript, AWaitHoldsTheLaterStepsUntilThePlayerStandsStillAndShiftsTheirTimes) {
  std::string problem;
  auto script = InputScript::Parse("1 click 10 10\n2 wait still\n2 key D down\n3 key D up\n", problem);
  ASSERT_TRUE(script) << problem;
  engine::Input input;
  bool still = false;
  int asked = 0;
  const auto standing = [&] {
    ++asked;
    return still;
  };
  EXPECT_EQ(script->Feed(input, 1.5, standing), "click 10 10");
  EXPECT_EQ(asked, 0) << "asked only once a wait is due";
  // By 4 s every written time has passed, yet the unmet wait still blocks the steps behind it.
  EXPECT_EQ(script->Feed(input, 4, standing), "");
  EXPECT_FALSE(input.GetKey(engine::KeyCode::D)) << "held behind the wait";
  still = true;
  // The key step was written for 2 s like the wait, so with the 3 s shift it is due at 5 and plays
  // in the same call.
  EXPECT_EQ(script->Feed(input, 5, standing), "wait still; key D down");
  // The wait ended 3 s late: the step written for 3 s comes at 6.
  EXPECT_EQ(script->Feed(input, 5.9, standing), "");
  EXPECT_EQ(script->Feed(input, 6, standing), "key D up");
  EXPECT_TRUE(script->finished());
}

TEST(InputScript, RefusesWhatItCannotPlay) {
  // The fourth text is refused for its order alone: each line is valid, but the times run
  // backwards from 2 to 1.
  for (const char* text : {"1 key NoSuchKey down\n", "1 key D sideways\n", "1 click 3\n", "2 key D down\n1 key D up\n",
                           "soon key D down\n", "1 jump\n", "1 wait\n",
                           "1 wait forever\n"}) {
    std::string problem;
    EXPECT_FALSE(InputScript::Parse(text, problem)) << text;
    EXPECT_NE(problem.find("line "), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace kv
