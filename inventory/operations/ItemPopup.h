#pragma once

#include <string>

namespace kv {

class Player;

// The pop-up texts of the item rules: sent to the player's owner where the
// server runs, shown at once where only a client does (a window testing an
// item before it sends the command).
class ItemPopup {
 public:
  // Red (214, 68, 43).
  static void Refusal(Player& player, const std::string& text);
  // Green (44, 215, 44).
  static void Success(Player& player, const std::string& text);
  // White.
  static void Information(Player& player, const std::string& text);
};

}  // namespace kv
