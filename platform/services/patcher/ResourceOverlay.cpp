/*
 * Keeps each patched layer as a folder named by its patch's digest, with current.json as the only
 * pointer to the one in use. Apply fills a new folder from the old layer and the patch, then
 * switches the record, then deletes the old folder. That order matters: until the record is
 * replaced, current() still finds the old layer whole.
 */
#include "services/patcher/ResourceOverlay.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/runtime/Log.h"
#include "engine/runtime/SafeFile.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// A copy's folder is named after its patch's digest, never after outside text.
bool IsDigest(const std::string& text) {
  return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

bool WriteFile(const fs::path& path, const std::string& data) {
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  if (error) return false;
  // close flushes what is buffered, so a disk that fills up late still shows in the stream's state
  // returned below.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

std::optional<ResourceOverlay::Applied> ResourceOverlay::current() const {
  SafeFile::Contents record = SafeFile::Read(RecordFile());
  if (record.state != SafeFile::Contents::State::Read) return std::nullopt;
  // With exceptions off, broken text gives a discarded value, which is_object rejects along with
  // everything else that is not an object.
  nlohmann::json json = nlohmann::json::parse(record.text, nullptr, false);
  if (!json.is_object() || !json.contains("sha256") || !json["sha256"].is_string() || !json.contains("version") ||
      !json["version"].is_string()) {
    Log::Warning("patcher: the record of the resource layer {} is unreadable; the installed resources serve",
                 RecordFile().string());
    return std::nullopt;
  }
  std::string sha256 = json["sha256"].get<std::string>();
  // The digest becomes part of a path, so the one read from the record is checked too.
  if (!IsDigest(sha256)) return std::nullopt;
  fs::path files = folder_ / sha256;
  if (!fs::is_directory(files)) return std::nullopt;
  return Applied{sha256, json["version"].get<std::string>(), files};
}

bool ResourceOverlay::Apply(const std::vector<PatchArchive::File>& files, const std::string& sha256,
                            const std::string& version, std::string& problem) {
  if (!IsDigest(sha256)) {
    problem = "the patch's digest is not 64 lower-case hexadecimal digits";
    return false;
  }
  std::optional<Applied> before = current();
  if (before && before->sha256 == sha256) return true;  // in use already
  const fs::path copy = folder_ / sha256;
  std::error_code error;
  // The layer in use cannot be the one removed, as an equal digest has returned above.
  fs::remove_all(copy, error);  // a copy an interrupted patch left
  fs::create_directories(copy, error);
  // The record does not name this copy yet, so deleting it leaves the layer in use untouched.
  auto fail = [&](std::string why) {
    problem = std::move(why);
    std::error_code ignored;
    fs::remove_all(copy, ignored);
    return false;
  };
  if (error) return fail("cannot make " + copy.string() + ": " + error.message());
  // The old layer goes in first so that the patch's files replace those of the same path and the
  // others carry over.
  if (before) {
    fs::copy(before->files, copy, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    if (error) return fail("cannot copy the resource layer: " + error.message());
  }
  for (const PatchArchive::File& file : files) {
    if (!PatchArchive::IsSafePath(file.path)) return fail("a path leaves the resources: " + file.path);
    if (!WriteFile(copy / fs::path(file.path), file.data)) return fail("cannot write " + (copy / file.path).string());
  }
  nlohmann::json record = {{"sha256", sha256}, {"version", version}};
  std::string why;
  // This is the switch: before it a failure drops the new copy, after it the new copy is in use.
  if (!SafeFile::Write(RecordFile(), record.dump(), 0644, why)) return fail("cannot record the resource layer: " + why);
  // A failure here only leaves an unused folder behind, so the patch still counts as applied.
  if (before) fs::remove_all(before->files, error);
  return true;
}

}  // namespace engine
