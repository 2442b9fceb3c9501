/*
 * Converts state texts to EntityState values and back through one table, whose order must follow
 * the enum because the value is the index.
 */
#include "core/entity/EntityState.h"

#include <array>
#include <cstddef>

namespace kv {
namespace {

constexpr std::size_t kKnown = static_cast<std::size_t>(EntityState::Other);

const std::array<std::string, kKnown + 1>& Texts() {
  static const std::array<std::string, kKnown + 1> texts{
      "IDLE", "MOVING", "CASTING", "STUNNED", "DEAD", "TRADING", "CRAFTING", "MOVING_AND_CASTING", ""};
  return texts;
}

}  // namespace

EntityState InternState(std::string_view text) {
  const auto& texts = Texts();
  for (std::size_t i = 0; i < kKnown; ++i)
    if (texts[i] == text) return static_cast<EntityState>(i);
  return EntityState::Other;
}

const std::string& StateText(EntityState state) {
  const auto index = static_cast<std::size_t>(state);
  // Other and any value beyond it read the empty last entry.
  return Texts()[index < kKnown ? index : kKnown];
}

}  // namespace kv
