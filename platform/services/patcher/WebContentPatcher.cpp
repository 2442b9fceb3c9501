/*
 * Carries a patch from its announcement to the resource layer. GetUpdateMetadata fetches and
 * validates the JSON and stores an applicable patch in announced_; ApplyUpdate needs that,
 * downloads from its address and hands the response to Install. Install checks length, digest and
 * archive in turn before the overlay changes, and only then loads the game. Trouble with the
 * metadata goes to onInternalError, trouble with applying a patch to onError.
 */
#include "services/patcher/WebContentPatcher.h"

#include <openssl/evp.h>

#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/runtime/Log.h"

namespace engine {
namespace {

constexpr std::size_t kMaxMetadataBytes = 64 * 1024;

std::string Sha256Hex(const std::string& data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  // Two digits a byte, high half first, so 0xA7 becomes "a7". The 32 bytes give 64 lower-case
  // digits, the form the metadata must use, as the two are compared as text.
  for (unsigned int i = 0; i < length; ++i) {
    text += kHex[digest[i] >> 4];
    text += kHex[digest[i] & 15];
  }
  return text;
}

// A missing key and a value of another type both give empty text. The digest and address checks in
// Read then refuse it, while empty notes or an empty version are accepted.
std::string Text(const nlohmann::json& json, const char* key) {
  auto found = json.find(key);
  return found != json.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

// overlay_ is built from settings_, which works because the header declares settings_ first;
// members are initialised in that order, not in the order written here.
WebContentPatcher::WebContentPatcher(HttpClient& http, Settings settings, std::function<void()> loadGame)
    : http_(http), settings_(std::move(settings)), loadGame_(std::move(loadGame)), overlay_(settings_.overlayFolder) {}

// Failure to get metadata still completes as a success holding nullopt, after onInternalError has
// been told why. The callback holds a bare `this`, so the patcher must still exist when the
// response arrives.
void WebContentPatcher::GetUpdateMetadata(Continuation<std::optional<UpdateMetadata>> done) {
  http_.Get({settings_.metadataUrl, kMaxMetadataBytes, std::chrono::seconds(20), {}},
            [this, done = std::move(done)](const HttpResponse& response) {
              if (!response.ok()) {
                onInternalError.Invoke({"no update metadata from " + settings_.metadataUrl, response.error(), {}});
                done(TaskOutcome<std::optional<UpdateMetadata>>::Success(std::nullopt));
                return;
              }
              done(TaskOutcome<std::optional<UpdateMetadata>>::Success(Read(response.body)));
            });
}

std::optional<ContentPatcher::UpdateMetadata> WebContentPatcher::Read(const std::string& document) {
  auto refuse = [&](const std::string& why) -> std::optional<UpdateMetadata> {
    onInternalError.Invoke({"the update metadata is refused", why, {}});
    return std::nullopt;
  };
  nlohmann::json json = nlohmann::json::parse(document, nullptr, false);
  // A status written as 1.0 is a floating-point number to the parser and is refused.
  if (!json.is_object() || !json.contains("status") || !json["status"].is_number_integer())
    return refuse("no whole-number \"status\"");
  const auto status = json["status"].get<std::int64_t>();
  if (status < 0 || status > 2) return refuse("an unknown status " + std::to_string(status));
  UpdateMetadata metadata{static_cast<UpdateStatus>(status), 0, Text(json, "notes")};
  // Any earlier announcement ends here, so that a patch refused below, or a status without a
  // patch, leaves nothing for ApplyUpdate to take.
  announced_.reset();
  if (metadata.status != UpdateStatus::Patch) return metadata;
  Patch patch{0, Text(json, "sha256"), Text(json, "patch"), Text(json, "version")};
  if (!json.contains("size") || !json["size"].is_number_integer() || json["size"].get<std::int64_t>() <= 0 ||
      json["size"].get<std::int64_t>() > settings_.maxPatchBytes)
    return refuse("a patch size that is not from 1 to " + std::to_string(settings_.maxPatchBytes) + " bytes");
  patch.size = json["size"].get<std::int64_t>();
  if (patch.sha256.size() != 64 || patch.sha256.find_first_not_of("0123456789abcdef") != std::string::npos)
    return refuse("a patch without its SHA-256 in 64 lower-case hexadecimal digits");
  if (!patch.url.starts_with("https://")) return refuse("a patch address that is not https");
  // The digest identifies a patch, not its version text. announced_ stays empty in this case, so
  // ApplyUpdate would report that there is no patch.
  if (auto applied = overlay_.current(); applied && applied->sha256 == patch.sha256) {
    metadata.status = UpdateStatus::None;
    return metadata;
  }
  metadata.patchSize = patch.size;
  announced_ = std::move(patch);
  return metadata;
}

void WebContentPatcher::ApplyUpdate() {
  if (!announced_) {
    Fail("There is no patch to apply.", "ApplyUpdate before update metadata announced a patch");
    return;
  }
  // A call during a running download is ignored without an error; the first one goes on reporting.
  if (applying_) return;
  applying_ = true;
  onProgressChanged.Invoke({0, "Downloading the patch"});
  HttpRequest request{announced_->url, static_cast<std::size_t>(announced_->size), std::chrono::seconds(600), {}};
  request.progress = [this](std::size_t received, std::size_t total) {
    // When the total is unknown (0) the announced size stands in: 50 bytes of an announced 200
    // report 0.25. The cap below keeps a longer body from passing 1.
    const std::size_t expected = total ? total : static_cast<std::size_t>(announced_ ? announced_->size : 0);
    const float fraction = expected ? static_cast<float>(received) / static_cast<float>(expected) : 0.0f;
    onProgressChanged.Invoke({std::min(fraction, 1.0f), "Downloading the patch"});
  };
  http_.Get(std::move(request), [this](const HttpResponse& response) {
    // Cleared before Install, so that an onError handler may call ApplyUpdate again at once; a
    // failed install keeps announced_ for that.
    applying_ = false;
    Install(response);
  });
}

void WebContentPatcher::Install(const HttpResponse& response) {
  if (!response.ok()) {
    Fail("The patch could not be downloaded: " + response.error(), response.error());
    return;
  }
  const Patch patch = *announced_;
  // The cheap length test comes before hashing, and the digest before the archive is parsed, so
  // PatchArchive sees only the bytes that were announced.
  if (static_cast<std::int64_t>(response.body.size()) != patch.size) {
    Fail("The patch is damaged: it is not as long as announced.",
         std::to_string(response.body.size()) + " bytes instead of " + std::to_string(patch.size));
    return;
  }
  if (std::string digest = Sha256Hex(response.body); digest != patch.sha256) {
    Fail("The patch is damaged: its checksum does not match.", "SHA-256 " + digest + " instead of " + patch.sha256);
    return;
  }
  std::string problem;
  auto files = PatchArchive::Read(response.body, problem);
  if (!files) {
    Fail("The patch is damaged: " + problem + ".", problem);
    return;
  }
  onProgressChanged.Invoke({1, "Installing the patch"});
  if (!overlay_.Apply(*files, patch.sha256, patch.version, problem)) {
    Fail("The patch could not be installed.", problem);
    return;
  }
  Log::Info("patcher: patch {} ({} files) applied in {}", patch.version, files->size(), overlay_.folder().string());
  // The patch is used up: another ApplyUpdate needs new metadata first.
  announced_.reset();
  onProgressChanged.Invoke({1, "Patch applied"});
  LoadGame();
}

void WebContentPatcher::Fail(const std::string& message, const std::string& detail) {
  onError.Invoke({message, detail, {}});
}

void WebContentPatcher::LoadGame() {
  if (loadGame_) loadGame_();
}

ContentPatcher::Version WebContentPatcher::version() const {
  std::optional<ResourceOverlay::Applied> applied = overlay_.current();
  if (!applied) return std::nullopt;
  std::array<int, 4> numbers{};
  const char* at = applied->version.data();
  const char* end = at + applied->version.size();
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    auto result = std::from_chars(at, end, numbers[i]);
    // from_chars accepts a minus sign, hence the test for negative numbers.
    if (result.ec != std::errc() || numbers[i] < 0) return std::nullopt;
    at = result.ptr;
    if (i + 1 < numbers.size()) {
      if (at == end || *at != '.') return std::nullopt;
      ++at;
    }
  }
  if (at != end) return std::nullopt;
  return numbers;
}

}  // namespace engine
