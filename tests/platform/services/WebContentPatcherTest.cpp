/*
 * Takes the patcher from its first question to the files on disk, with HTTP answers supplied by
 * the test. Ask requests the metadata, answers it and steps the world; Patch does that and then
 * downloads and applies the announced archive. The overlay lies in a temporary folder. Errors are
 * gathered through the patcher's event, and a counter records how often it had the game loaded, so
 * a test can tell an applied patch from a refused one.
 */
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "FakeHttpClient.h"
#include "engine/runtime/Clock.h"
#include "engine/scene/World.h"
#include "services/patcher/PatchArchive.h"
#include "services/patcher/WebContentPatcher.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

using test::FakeHttpClient;

constexpr const char* kMetadataUrl = "https://127.0.0.1:7780/patcher.json";
constexpr const char* kPatchUrl = "https://127.0.0.1:7780/patch.tar";

std::string Sha256(const std::string& data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr);
  std::string hex;
  char byte[3];
  for (unsigned int i = 0; i < length; ++i) {
    // Two digits and the terminator fill the three bytes; the leading zero matters, as 0x0a has to
    // become "0a" for the text to keep 64 characters.
    std::snprintf(byte, sizeof byte, "%02x", digest[i]);
    hex += byte;
  }
  return hex;
}

std::string ReadFile(const std::filesystem::path& path) {
  // Binary mode keeps line ends as they are. A file that cannot be opened reads as an empty
  // string, so comparisons with expected text fail.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class WebContentPatcherTest : public ::testing::Test {
 protected:
  WebContentPatcherTest() {
    patcher.onError.Subscribe([this](const ContentPatcher::Error& error) { errors.push_back(error.message); });
  }

  std::string Metadata(const std::string& sha256, std::int64_t size) {
    return R"({"status":1,"size":)" + std::to_string(size) + R"(,"notes":"New quests","version":"1.2.0.7","sha256":")" +
           sha256 + R"(","patch":")" + kPatchUrl + R"("})";
  }
  // The order is fixed: the GET must be waiting before Answer can find it, and its continuation
  // runs only in the step. The done flag separates a refusal from a callback that never came,
  // since both leave the metadata empty.
  std::optional<ContentPatcher::UpdateMetadata> Ask(HttpResponse answer) {
    std::optional<ContentPatcher::UpdateMetadata> metadata;
    bool done = false;
    patcher.GetUpdateMetadata([&](const TaskOutcome<std::optional<ContentPatcher::UpdateMetadata>>& outcome) {
      done = true;
      metadata = outcome.result;
    });
    http.Answer(kMetadataUrl, std::move(answer));
    world.Step();
    EXPECT_TRUE(done);
    return metadata;
  }
  // Announces a patch of the given digest and size, and applies what downloads.
  void Patch(const std::string& sha256, std::int64_t size, HttpResponse download) {
    // A failed ASSERT leaves only this helper, not the test that called it. ApplyUpdate takes no
    // argument and so depends on the metadata just asked for.
    ASSERT_TRUE(Ask(FakeHttpClient::Ok(Metadata(sha256, size))));
    patcher.ApplyUpdate();
    http.Answer(kPatchUrl, std::move(download));
    world.Step();
  }
  void PatchWith(const std::string& archive) {
    Patch(Sha256(archive), static_cast<std::int64_t>(archive.size()), FakeHttpClient::Ok(archive));
  }

  // Members are built from top to bottom: the client needs the world's context, and the patcher
  // needs the client and the folder. The constructor body subscribes once all of them exist.
  test::TempFolder folder;
  ManualClock clock;
  World world{"patcher", clock};
  test::FakeHttpClient http{world.Get<SynchronizationContext>()};
  int loads = 0;
  WebContentPatcher patcher{http, {kMetadataUrl, folder.path() / "overlay"}, [this] { ++loads; }};
  std::vector<std::string> errors;
};

TEST_F(WebContentPatcherTest, TheMetadataIsReadOrRefused) {
  struct Case {
    std::string document;
    std::optional<ContentPatcher::UpdateStatus> status;
  };
  // As long as a real SHA-256 in hex, so the digest is not the reason when a document below is
  // refused.
  const std::string digest(64, 'a');
  // An empty status marks a document that must be refused. The refused patches differ from the
  // accepted one in a single point: no digest, a plain http address, or a negative size.
  const std::vector<Case> cases = {
      {R"({"status":0})", ContentPatcher::UpdateStatus::None},
      {R"({"status":2,"notes":"Get the new build"})", ContentPatcher::UpdateStatus::MainBuild},
      {R"({"status":1,"size":10,"sha256":")" + digest + R"(","patch":"https://h/p.tar"})", ContentPatcher::UpdateStatus::Patch},
      {R"({"status":1,"size":10,"patch":"https://h/p.tar"})", std::nullopt},
      {R"({"status":1,"size":10,"sha256":")" + digest + R"(","patch":"http://h/p.tar"})", std::nullopt},
      {R"({"status":1,"size":-5,"sha256":")" + digest + R"(","patch":"https://h/p.tar"})", std::nullopt},
      {R"({"status":7})", std::nullopt},
      {R"({"status":"1"})", std::nullopt},
      {"not json", std::nullopt},
  };
  for (const Case& c : cases) {
    auto metadata = Ask(FakeHttpClient::Ok(c.document));
    EXPECT_EQ(metadata.has_value(), c.status.has_value()) << c.document;
    // EXPECT_EQ goes on after a failure, so both optionals are checked before they are read.
    if (metadata && c.status) {
      EXPECT_EQ(metadata->status, *c.status) << c.document;
    }
  }
  // The body alone would be valid metadata, so only the status can cause the refusal.
  EXPECT_FALSE(Ask(FakeHttpClient::Status(500, R"({"status":0})"))) << "an error page is no metadata";
  EXPECT_FALSE(Ask(FakeHttpClient::NetworkError("refused")));
}

TEST_F(WebContentPatcherTest, AMatchingPatchLandsInTheOverlayAndTheGameLoads) {
  const std::string archive = PatchArchive::Write({{"Items/Quest/Wolf Pelt.json", "{\"patched\":true}"}});
  PatchWith(archive);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(loads, 1);
  auto applied = patcher.overlay().current();
  ASSERT_TRUE(applied);
  EXPECT_EQ(ReadFile(applied->files / "Items/Quest/Wolf Pelt.json"), "{\"patched\":true}");
  EXPECT_EQ(patcher.version(), (std::array<int, 4>{1, 2, 0, 7}));
  // The same patch announced again is no update any more.
  auto again = Ask(FakeHttpClient::Ok(Metadata(Sha256(archive), static_cast<std::int64_t>(archive.size()))));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, ContentPatcher::UpdateStatus::None);
}

TEST_F(WebContentPatcherTest, APatchThatDoesNotMatchChangesNothing) {
  PatchWith(PatchArchive::Write({{"a.json", "first"}}));
  ASSERT_TRUE(errors.empty());
  const auto before = patcher.overlay().current();
  ASSERT_TRUE(before);
  // It changes one file and adds another, so a patch applied halfway would show in either.
  const std::string second = PatchArchive::Write({{"a.json", "second"}, {"b.json", "new"}});
  struct Case {
    const char* what;
    std::string sha256;
    std::int64_t size;
    HttpResponse download;
  };
  // Each case breaks one step. The digest is right where the length is one too many, the 404
  // carries the right bytes, and "junk" matches its digest and its 4 bytes, so it fails only when
  // read as an archive.
  const std::vector<Case> cases = {
      {"another digest", std::string(64, 'b'), static_cast<std::int64_t>(second.size()), FakeHttpClient::Ok(second)},
      {"another length", Sha256(second), static_cast<std::int64_t>(second.size()) + 1, FakeHttpClient::Ok(second)},
      {"a failed download", Sha256(second), static_cast<std::int64_t>(second.size()), FakeHttpClient::NetworkError("reset")},
      {"an error status", Sha256(second), static_cast<std::int64_t>(second.size()), FakeHttpClient::Status(404, second)},
      {"a matching digest of a damaged archive", Sha256("junk"), 4, FakeHttpClient::Ok("junk")},
  };
  for (const Case& c : cases) {
    // Cleared so that the count below belongs to this case alone.
    errors.clear();
    Patch(c.sha256, c.size, c.download);
    EXPECT_EQ(errors.size(), 1u) << c.what;
    auto after = patcher.overlay().current();
    ASSERT_TRUE(after) << c.what;
    EXPECT_EQ(after->sha256, before->sha256) << c.what;
    EXPECT_EQ(ReadFile(after->files / "a.json"), "first") << c.what;
    EXPECT_FALSE(std::filesystem::exists(after->files / "b.json")) << c.what;
  }
  EXPECT_EQ(loads, 1) << "only the first patch loaded the game";
}

}  // namespace
}  // namespace engine
