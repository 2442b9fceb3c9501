#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kv {

// A state of the entities' state machines as the frame compares it. The text
// ("IDLE", "CASTING", ...) is what travels and what handlers, logs and tests
// name; a text that names none of these (a state no machine here knows) is
// Other, and only the text tells it apart.
enum class EntityState : std::uint8_t { IDLE, MOVING, CASTING, STUNNED, DEAD, TRADING, CRAFTING, MOVING_AND_CASTING, Other };

EntityState InternState(std::string_view text);
// The text of a state; empty for Other.
const std::string& StateText(EntityState state);

}  // namespace kv
