#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "net/AdmissionQueue.h"

namespace engine {
namespace {

using Duration = AdmissionQueue::Duration;

// A script of frames apart by "|": "+N" connection N goes in, "-N" it waits in
// line, "tM" the last admission took M nanoseconds, "xN" connection N goes away.
struct AdmissionCase {
  const char* name;
  Duration budget;
  const char* script;
};

TEST(AdmissionQueueTest, LetsInWhileTheFramesBudgetLastsAndTheRestInTheOrderTheyCame) {
  const AdmissionCase cases[] = {
      {"no limit", Duration::max(), "+1 t999 +2 t999 +3"},
      {"the budget spent, the next frame", Duration(10), "+1 t5 +2 t5 -3 -4 | +3 t20 -4 | +4"},
      {"one each frame at least", Duration(0), "+1 t50 -2 | +2 -1 | +1"},
      {"each counts a quarter of the budget more", Duration(100), "+1 +2 +3 +4 -5 | +5 t40 +6 t10 -7 | +7"},
      {"the first in line first, whoever asks first", Duration(0), "+1 -2 -3 | -3 +2 -3 | +3"},
      {"one that goes leaves its turn to the next", Duration(0), "+1 -2 -3 | x2 +3"},
  };
  for (const AdmissionCase& c : cases) {
    AdmissionQueue queue;
    queue.budget = c.budget;
    queue.BeginFrame();
    std::istringstream script(c.script);
    for (std::string step; script >> step;) {
      if (step == "|") {
        queue.BeginFrame();
        continue;
      }
      const int number = std::stoi(step.substr(1));
      if (step[0] == 't') queue.Spent(Duration(number));
      else if (step[0] == 'x') queue.Forget(number);
      else EXPECT_EQ(queue.Enter(number), step[0] == '+') << c.name << ", at " << step;
    }
    EXPECT_EQ(queue.waiting(), 0u) << c.name;
  }
}

}  // namespace
}  // namespace engine
