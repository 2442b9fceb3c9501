#pragma once

namespace engine {
class World;
}

namespace kv {

class Player;

// The player this client plays, once it has started; none elsewhere.
Player* LocalPlayer(engine::World& world);

}  // namespace kv
