#pragma once

#include <filesystem>

namespace engine {

// The program's folders under the user's home, as the XDG base directories give
// them: a set variable must be an absolute path (a relative one is ignored), an
// empty one counts as unset.
class UserFolders {
 public:
  static std::filesystem::path Home();
  // $XDG_CONFIG_HOME/korvanth, else ~/.config/korvanth.
  static std::filesystem::path Config();
  // $XDG_DATA_HOME/korvanth, else ~/.local/share/korvanth.
  static std::filesystem::path Data();
};

}  // namespace engine
