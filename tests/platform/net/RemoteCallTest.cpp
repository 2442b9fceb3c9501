/*
 * Checks what a remote call's descriptor holds: its kind, class name, method name, permitted
 * source and a hash of the two names, and that RemoteCalls::Find leads from that hash back to the
 * same descriptor. A command message carries the hash and not the names, so renaming a method
 * changes what goes over the wire.
 */
#include "net/RemoteCall.h"

#include <gtest/gtest.h>

#include <string_view>

#include "tests/support/NetTestWorlds.h"

namespace engine {
namespace {

using nettest::TestUnit;

TEST(RemoteCall, ADescriptorTakesItsWireNamesFromItsBody) {
  const struct {
    const RemoteCall& call;
    RemoteCallKind kind;
    std::string_view methodName;
  } cases[] = {
      {TestUnit::cmdDamage.call(), RemoteCallKind::Command, "CmdDamage"},
      {TestUnit::cmdPoke.call(), RemoteCallKind::Command, "CmdPoke"},
      {TestUnit::rpcFlash.call(), RemoteCallKind::ClientRpc, "RpcFlash"},
      {TestUnit::targetNotice.call(), RemoteCallKind::TargetRpc, "TargetNotice"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.call.kind, c.kind) << c.methodName;
    EXPECT_EQ(c.call.className, "TestUnit");
    EXPECT_EQ(c.call.methodName, c.methodName);
    EXPECT_EQ(c.call.hash, RemoteCallHash("TestUnit", c.methodName)) << c.methodName;
    EXPECT_EQ(RemoteCalls::Find(c.call.hash), &c.call);
  }
  EXPECT_EQ(TestUnit::cmdPoke.call().source, CommandSource::AnyClient);
  EXPECT_EQ(TestUnit::cmdDamage.call().source, CommandSource::Owner);
}

}  // namespace
}  // namespace engine
