/*
 * Sets up a host world for the HUD tests: server and client run in the same world, and a player
 * object is attached to the local connection.
 */
#include "tests/hud/HudTestWorld.h"

#include <algorithm>

#include "app/GameTypes.h"
#include "net/NetworkClient.h"
#include "net/NetworkIdentity.h"
#include "net/NetworkServer.h"

namespace kv {

HudTestWorld::HudTestWorld() { RegisterGameTypes(); }

MessageRecorder& HudTestWorld::AddLocalPlayer() {
  auto& server = world.Get<engine::NetworkServer>();
  server.Start();
  auto& client = world.Get<engine::NetworkClient>();
  client.ConnectHost();
  client.Ready();
  Frame();
  engine::SceneObject& player = world.CreateObject("Player");
  player.AddComponent<engine::NetworkIdentity>();
  auto& recorder = player.AddComponent<MessageRecorder>();
  EXPECT_TRUE(server.AddPlayerForConnection(*server.localConnection(), player));
  Frame();
  Frame();
  EXPECT_TRUE(client.localPlayer() && &client.localPlayer()->sceneObject() == &player);
  return recorder;
}

// Ten subtractions of 0.1 from 1 leave about 1e-16, which the 1e-9 threshold keeps from adding an
// extra frame.
void HudTestWorld::Seconds(double seconds) {
  for (; seconds > 1e-9; seconds -= 0.1) Frame(std::min(seconds, 0.1));
}

}  // namespace kv
