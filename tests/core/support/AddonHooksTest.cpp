/*
 * Checks that Utils::InvokeMany finds registered methods by name prefix and runs them on an object
 * with the given arguments. The suite setup registers the hook structs with engine::Types, and
 * this has to come before a call, because hooks are found by their registered names. Hooks that
 * log write to one shared vector, which SetUp empties before each test, so a test can compare the
 * exact sequence of calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/support/Utils.h"

namespace kv {
namespace {

// Kept outside the structs so that the static hooks, which have no object, can log as well.
std::vector<std::string> calls;

struct HookBase : engine::Object {
  void Start_Inherited() { calls.push_back("base public"); }
  void Start_Hidden() { calls.push_back("base private"); }
  static void Start_BaseStatic() { calls.push_back("base static"); }
};

struct HookOwner : HookBase {
  int value = 0;
  void Start_Example() { calls.push_back("example " + std::to_string(value)); }
  void Start_ItemDrop() { calls.push_back("item drop"); }
  // Holds "start_" inside its name, but does not begin with "Start_", so it must stay out of that
  // prefix's calls.
  void Restart_Example() { calls.push_back("restart"); }
  static void Start_Static() { calls.push_back("own static"); }
  void DealDamageAt_Example(HookBase* target, int amount) {
    calls.push_back("damage " + std::to_string(amount) + (target ? " to target" : ""));
  }
  void ToolTip_Example(std::string& tip) { tip += " [example]"; }
  void OnDeath_Broken() { throw std::runtime_error("hook failed"); }
  void OnDeath_After() { calls.push_back("after the failure"); }
};

struct HookLate : engine::Object {
  void Start_First() { calls.push_back("first"); }
  void Start_Late() { calls.push_back("late"); }
};

class AddonHooksTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite. Base types are registered before the types that
  // name them as base.
  static void SetUpTestSuite() {
    engine::Types::Register<engine::Object>("Object");
    // The extra true on Start_Hidden is what keeps it from being called for a HookOwner; the C++
    // method itself is public.
    engine::Types::Register<HookBase, engine::Object>("HookBase")
        .Method("Start_Inherited", &HookBase::Start_Inherited)
        .Method("Start_Hidden", &HookBase::Start_Hidden, true)
        .StaticMethod("Start_BaseStatic", &HookBase::Start_BaseStatic);
    engine::Types::Register<HookOwner, HookBase>("HookOwner")
        .Method("Start_Example", &HookOwner::Start_Example)
        .Method("Start_ItemDrop", &HookOwner::Start_ItemDrop)
        .Method("Restart_Example", &HookOwner::Restart_Example)
        .StaticMethod("Start_Static", &HookOwner::Start_Static)
        .Method("DealDamageAt_Example", &HookOwner::DealDamageAt_Example)
        .Method("ToolTip_Example", &HookOwner::ToolTip_Example)
        .Method("OnDeath_Broken", &HookOwner::OnDeath_Broken)
        .Method("OnDeath_After", &HookOwner::OnDeath_After);
  }
  void SetUp() override { calls.clear(); }
};

TEST_F(AddonHooksTest, CallsOwnMethodsInDeclarationOrderThenInheritedNonPrivateOnes) {
  HookOwner owner;
  owner.value = 7;
  Utils::InvokeMany(&owner, "Start_");
  Utils::InvokeMany<"Start_">(&owner);
  // Each call adds the three own hooks, the static one included, and then the inherited one, so
  // two calls give eight entries.
  EXPECT_EQ(calls, (std::vector<std::string>{"example 7", "item drop", "own static", "base public", "example 7",
                                             "item drop", "own static", "base public"}))
      << "the prefix written in the call finds the same hooks";
}

TEST_F(AddonHooksTest, PassesArgumentsAndLetsAHookBuildATooltip) {
  HookOwner owner;
  HookBase target;
  Utils::InvokeMany(&owner, "DealDamageAt_", static_cast<HookBase*>(&target), 12);
  EXPECT_EQ(calls, (std::vector<std::string>{"damage 12 to target"}));
  std::string tip = "Sword";
  // The hook takes a std::string&, so its text is appended to this very variable.
  Utils::InvokeMany(&owner, "ToolTip_", tip);
  EXPECT_EQ(tip, "Sword [example]");
  // Hooks are matched by name at run time, so an argument of the wrong type shows up as an
  // exception and not as a compile error.
  EXPECT_THROW(Utils::InvokeMany(&owner, "ToolTip_", 5), engine::SignatureMismatch);
  EXPECT_THROW(Utils::InvokeMany<"ToolTip_">(&owner, 5), engine::SignatureMismatch);
}

TEST_F(AddonHooksTest, AFailingHookStopsTheLaterOnesAndReachesTheCaller) {
  HookOwner owner;
  EXPECT_THROW(Utils::InvokeMany(&owner, "OnDeath_"), std::runtime_error);
  // OnDeath_Broken throws without logging, so an empty log proves that OnDeath_After, registered
  // behind it, did not run.
  EXPECT_TRUE(calls.empty());
}

TEST_F(AddonHooksTest, TheMethodListOfATypeAndPrefixIsLookedUpOnce) {
  // Registered here and not in the suite setup, because the test has to add a method between two
  // calls.
  auto builder = engine::Types::Register<HookLate, engine::Object>("HookLate");
  builder.Method("Start_First", &HookLate::Start_First);
  HookLate late;
  Utils::InvokeMany(&late, "Start_");
  // A method added to the registry afterwards does not join the kept list.
  builder.Method("Start_Late", &HookLate::Start_Late);
  Utils::InvokeMany(&late, "Start_");
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "first"}));
  EXPECT_TRUE(Utils::GetMethodsByPrefix(*engine::Types::Of<HookLate>(), "Nothing_").empty());
}

}  // namespace
}  // namespace kv
