#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Reading and writing the files a run keeps (preferences, keys, certificates)
// so that none is lost: a file is written whole or not at all, a damaged one is
// kept aside, and what could not be read is told apart from what is not there.
class SafeFile {
 public:
  struct Contents {
    enum class State { Missing, Unreadable, Read } state = State::Missing;
    std::string text;
    std::string problem;  // why it is unreadable
    mode_t mode = 0;      // its permission bits, when it exists
  };
  static Contents Read(const std::filesystem::path& path);

  // Through a temporary file beside it and a rename, so that a reader sees the
  // old file or the whole new one. False, with the reason, when it cannot.
  static bool Write(const std::filesystem::path& path, std::string_view text, mode_t mode, std::string& problem);

  // Moves the file to the first free "<name>.damaged.<n>", never over another.
  // The new path, or none with the reason.
  static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string& problem);

  // Removes the temporary files an interrupted Write left beside the file; those
  // younger than a minute may be another process's write under way.
  static void RemoveLeftovers(const std::filesystem::path& path);
};

}  // namespace engine
