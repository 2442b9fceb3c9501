#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A patch as it travels: a tar archive (ustar) of resource files. Only plain
// files and folders are taken; their paths must stay inside the resources (no
// absolute path, no "..", no backslash or control character). Anything else
// refuses the whole archive.
class PatchArchive {
 public:
  struct File {
    std::string path;  // relative, with "/"
    std::string data;
  };

  static constexpr std::size_t kMaxFiles = 10000;

  // The files, or none with the reason.
  static std::optional<std::vector<File>> Read(std::string_view archive, std::string& problem);
  // Whether a path from outside may name a file of the resources.
  static bool IsSafePath(std::string_view path);
  // The archive of the files (paths under 100 bytes), for the web host and the tests.
  static std::string Write(const std::vector<File>& files);
};

}  // namespace engine
