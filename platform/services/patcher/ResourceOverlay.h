#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "services/patcher/PatchArchive.h"

namespace engine {

// The user's own layer of resource files over the installed ones, where patches
// land. Each patch makes a whole new copy of the layer with its files in it; a
// small record, replaced atomically, names the copy in use, so that a reader (or
// a run after a crash) sees the layer before the patch or after it, never half.
class ResourceOverlay {
 public:
  struct Applied {
    std::string sha256;   // of the patch that made it
    std::string version;  // the patch's version text
    std::filesystem::path files;
  };

  explicit ResourceOverlay(std::filesystem::path folder) : folder_(std::move(folder)) {}

  const std::filesystem::path& folder() const { return folder_; }
  // The layer in use, or none.
  std::optional<Applied> current() const;
  // Adds the files over the layer in use. False, with the reason, when it cannot;
  // the layer in use is then as it was.
  bool Apply(const std::vector<PatchArchive::File>& files, const std::string& sha256, const std::string& version,
             std::string& problem);

 private:
  std::filesystem::path RecordFile() const { return folder_ / "current.json"; }
  std::filesystem::path folder_;
};

}  // namespace engine
