/*
 * Covers a component that keeps a copy of its scene object's name and sends it as its network
 * state. Reading fills the copy from the object, writing sets both, and OnDeserialize does the
 * same on the receiving object.
 */
#include "core/network/NetworkName.h"

#include <gtest/gtest.h>

#include "engine/runtime/Clock.h"
#include "engine/scene/World.h"
#include "net/NetworkReader.h"
#include "net/NetworkWriter.h"

namespace kv {
namespace {

class NetworkNameTest : public testing::Test {
 protected:
  NetworkName& Named(const std::string& name) { return world.CreateObject(name).AddComponent<NetworkName>(); }

  // Declared before the world, which is built with it and must be destroyed first.
  engine::ManualClock clock;
  engine::World world{"names", clock};
};

TEST_F(NetworkNameTest, ReadsTheEngineNameOnceWhileItIsNotBlank) {
  NetworkName& slime = Named("Slime(Clone)");
  EXPECT_EQ(slime.name(), "Slime(Clone)");
  slime.sceneObject().name("Renamed behind its back");
  EXPECT_EQ(slime.name(), "Slime(Clone)");

  NetworkName& blank = Named("  ");
  EXPECT_EQ(blank.name(), "  ");
  blank.sceneObject().name("Bat");
  EXPECT_EQ(blank.name(), "Bat");  // a blank name is read again
}

TEST_F(NetworkNameTest, WritingRenamesTheObjectAndKeepsTheName) {
  NetworkName& slime = Named("Slime");
  slime.name("Boss");
  EXPECT_EQ(slime.sceneObject().name(), "Boss");
  // This is a reference: a later write shows through it, so a caller who needs the old name must
  // copy it.
  const std::string& held = slime.name();
  EXPECT_EQ(held, "Boss");
  slime.name("Big Boss");
  EXPECT_EQ(held, "Big Boss") << "a name read before stays the kept one";
}

TEST_F(NetworkNameTest, TheStateIsTheNameAsOneString) {
  NetworkName& server = Named("Slime");
  server.name("King Slime");
  engine::NetworkWriter writer;
  EXPECT_TRUE(server.OnSerialize(writer, true));
  // Two bytes on top of the 10 characters of King Slime.
  EXPECT_EQ(writer.size(), 2u + 10u);
  NetworkName& client = Named("Slime(Clone)");
  engine::NetworkReader reader(writer.bytes());
  client.OnDeserialize(reader, true);
  EXPECT_EQ(client.name(), "King Slime");
  EXPECT_EQ(client.sceneObject().name(), "King Slime");
}

}  // namespace
}  // namespace kv
