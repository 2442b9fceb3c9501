#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "services/ServiceEvent.h"
#include "services/TaskOutcome.h"

namespace engine {

// The content patcher: whether this installation needs an update, and the
// content patch that brings it up to date.
class ContentPatcher {
 public:
  enum class UpdateStatus : std::int32_t { None = 0, Patch = 1, MainBuild = 2 };
  struct UpdateMetadata {
    UpdateStatus status = UpdateStatus::None;
    std::int64_t patchSize = 0;  // bytes, for a patch
    std::string releaseNotes;
  };
  struct Progress {
    float fraction = 0;  // 0 to 1
    std::string status;
  };
  struct Error {
    std::string message;
    std::string exception;
    std::string innerException;
  };
  // Four numbers; none for the empty version.
  using Version = std::optional<std::array<int, 4>>;

  virtual ~ContentPatcher() = default;

  // None when there is no metadata to be had.
  virtual void GetUpdateMetadata(Continuation<std::optional<UpdateMetadata>> done) = 0;
  // Downloads and installs the patch the metadata announced, then loads the game;
  // a failure is reported through onError and changes nothing.
  virtual void ApplyUpdate() = 0;
  virtual void LoadGame() = 0;
  virtual Version version() const = 0;

  ServiceEvent<const Progress&> onProgressChanged;
  ServiceEvent<const Error&> onError;
  ServiceEvent<const Error&> onInternalError;
};

}  // namespace engine
