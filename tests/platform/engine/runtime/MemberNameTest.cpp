/*
 * Checks that MemberNameOf turns a pointer to a member function into the names of its class and
 * its method, without namespaces. The small classes below supply plain, const, virtual, overridden
 * and inherited methods for the table of cases.
 */
#include "engine/runtime/MemberName.h"

#include <gtest/gtest.h>

#include <string_view>

namespace engine {
namespace wings {

class Dragon {
 public:
  virtual ~Dragon() = default;
  void RpcRoar() {}
  bool CanFly(int height) const { return height < 100; }
  // The underscore belongs to the method's name and must come through whole.
  virtual void Land_Example() {}
};

class RedDragon : public Dragon {
 public:
  void CmdBreathe(float) {}
  // An override declares the method anew, so its name carries RedDragon, whereas the inherited
  // RpcRoar keeps Dragon.
  void Land_Example() override {}
};

}  // namespace wings

namespace {

// Lives in an unnamed namespace, which must leave no trace in the class name.
struct Hidden {
  void TargetWhisper() {}
};

// Usable where wire ids are fixed at compile time.
static_assert(MemberNameOf<&wings::Dragon::RpcRoar>.memberName == "RpcRoar");

TEST(MemberName, IsTheDeclaringClassAndTheMethodWithoutNamespaces) {
  const struct {
    MemberName name;
    std::string_view className;
    std::string_view memberName;
  } cases[] = {
      {MemberNameOf<&wings::Dragon::RpcRoar>, "Dragon", "RpcRoar"},
      {MemberNameOf<&wings::Dragon::CanFly>, "Dragon", "CanFly"},
      {MemberNameOf<&wings::RedDragon::CmdBreathe>, "RedDragon", "CmdBreathe"},
      // Taken through the derived class, an inherited member keeps the class that declares it.
      {MemberNameOf<&wings::RedDragon::RpcRoar>, "Dragon", "RpcRoar"},
      {MemberNameOf<&wings::Dragon::Land_Example>, "Dragon", "Land_Example"},
      {MemberNameOf<&wings::RedDragon::Land_Example>, "RedDragon", "Land_Example"},
      {MemberNameOf<&Hidden::TargetWhisper>, "Hidden", "TargetWhisper"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.name.className, c.className) << c.memberName;
    EXPECT_EQ(c.name.memberName, c.memberName);
  }
}

}  // namespace
}  // namespace engine
