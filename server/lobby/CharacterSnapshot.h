#pragma once

#include <vector>

#include "core/items/ItemSlot.h"
#include "server/accounts/CharacterRecord.h"

namespace kv {

class Player;

// A player's state to keep and to bring back. Times on the network clock (cast
// and cooldown ends, buff ends) are kept as what remains of them, so that they
// mean the same after a restart; a cast under way is not kept; references to
// objects of the running world (a summoned companion, a buff's giver) are not
// kept either.
class CharacterSnapshot {
 public:
  // The player's state as a record, with the given id and the player's account.
  static CharacterRecord Capture(const Player& player, std::int64_t id, double now);
  // Gives the player the record's state. Raises engine::EndOfDataError when a
  // list does not read; the player is then as the template made it.
  static void Restore(const CharacterRecord& record, Player& player, double now);
  // The record's equipment, as the lobby shows it; raises as Restore.
  static std::vector<ItemSlot> Equipment(const CharacterRecord& record);
};

}  // namespace kv
