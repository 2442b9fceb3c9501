#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "services/http/HttpClient.h"
#include "services/patcher/ContentPatcher.h"
#include "services/patcher/ResourceOverlay.h"

namespace engine {

// The content patcher of a desktop run: it asks the game's web host for the
// update metadata, a JSON object
//   {"status": 0 | 1 | 2, "size": bytes, "notes": text, "sha256": 64 hex digits,
//    "patch": "https://.../patch.tar", "version": "a.b.c.d"}
// (the size, digest and address for a patch; the version when it has one),
// downloads the patch, checks its size and SHA-256
// against the metadata and applies it to the user's resource layer. A patch
// already applied counts as no update.
class WebContentPatcher final : public ContentPatcher {
 public:
  struct Settings {
    std::string metadataUrl;
    std::filesystem::path overlayFolder;
    std::int64_t maxPatchBytes = 256ll * 1024 * 1024;
  };

  WebContentPatcher(HttpClient& http, Settings settings, std::function<void()> loadGame);

  void GetUpdateMetadata(Continuation<std::optional<UpdateMetadata>> done) override;
  void ApplyUpdate() override;
  void LoadGame() override;
  Version version() const override;

  const ResourceOverlay& overlay() const { return overlay_; }

 private:
  struct Patch {
    std::int64_t size = 0;
    std::string sha256;
    std::string url;
    std::string version;
  };
  // The metadata as the game reads it, or none (reported as an internal error).
  std::optional<UpdateMetadata> Read(const std::string& document);
  void Install(const HttpResponse& response);
  void Fail(const std::string& message, const std::string& detail);

  HttpClient& http_;
  Settings settings_;
  std::function<void()> loadGame_;
  ResourceOverlay overlay_;
  std::optional<Patch> announced_;
  bool applying_ = false;
};

}  // namespace engine
