#pragma once

namespace kv {

// The settings that other parts of the game read, as the login screen sets them
// from the stored preferences. The settings window itself comes later.
class UISettings {
 public:
  static inline bool showMonsterName = false;
  static inline bool showMap = false;
  static inline bool fixJoystick = false;
  static inline bool showMonsterLevel = false;
  static inline bool showAutoAttack = false;
  static inline bool showPlayerBuff = false;
  static inline bool showMonsterBuff = false;
  static inline bool showBuilder = false;
};

}  // namespace kv
