/*
 * Starts a real web host on the local machine and reads it back through an HTTPS client. The
 * fixture's settings describe one server, one update and one patch file, and a test changes them
 * before it builds its host. The host's certificate authority lies in the data folder, where the
 * client picks it up, so the client is made after the host has started. Expected contents are read
 * from the resources folder and compared byte for byte.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "net/tls/Certificates.h"
#include "server/web/PatchArchive.h"
#include "server/web/WebHost.h"
#include "tests/support/TempFolder.h"

namespace kv {
namespace {

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class WebHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Port 0 lets the system choose a free port, so runs do not collide. The client asks the host
    // for the port it was given.
    settings.port = 0;
    settings.dataFolder = folder.path() / "data";
    settings.resources = KV_RESOURCES_DIR;
    settings.serverName = "Kesdrin";
    settings.serverAddress = "127.0.0.1";
    settings.serverPort = 7791;
    settings.updateStatus = 1;
    settings.releaseNotes = "New gold";
    settings.patchFiles = {"Items/Tokens/Gold.json"};
  }

  // A client that trusts the local authority, as the game's does.
  std::unique_ptr<httplib::SSLClient> Client(const WebHost& host) {
    auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", host.port());
    client->set_ca_cert_path(engine::Certificates::AuthorityFile(settings.dataFolder).string());
    // With verification on, a certificate from another authority fails the connection instead of
    // being accepted.
    client->enable_server_certificate_verification(true);
    client->set_connection_timeout(5);
    return client;
  }

  engine::test::TempFolder folder;
  WebHostSettings settings;
};

TEST_F(WebHostTest, ItServesTheListTheImageAndTheUpdateOverHttpsToAClientThatTrustsTheAuthority) {
  WebHost host(settings);
  ASSERT_TRUE(host.Start());
  const auto owned = Client(host);
  httplib::SSLClient& client = *owned;
  auto list = client.Get(WebHost::kServerListPath);
  // An empty result means that no response came at all, which is a different failure from a
  // response with a bad status, so it is checked before the status is read.
  ASSERT_TRUE(list) << httplib::to_string(list.error());
  EXPECT_EQ(list->status, 200);
  const nlohmann::json document = nlohmann::json::parse(list->body);
  ASSERT_EQ(document["server"].size(), 1u);
  EXPECT_EQ(document["server"][0]["name"], "Kesdrin");
  EXPECT_EQ(document["server"][0]["ip"], "127.0.0.1");
  EXPECT_EQ(document["server"][0]["port"], 7791);
  const std::string link = document["pub"][0]["link"];
  EXPECT_EQ(link, host.BaseUrl() + WebHost::kPublicityPath);

  auto image = client.Get(WebHost::kPublicityPath);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->get_header_value("Content-Type"), "image/png");
  EXPECT_EQ(image->body, Read(std::filesystem::path(KV_RESOURCES_DIR) / "Sprites/Items/chest.png"));

  auto update = client.Get(WebHost::kUpdatePath);
  ASSERT_TRUE(update);
  const nlohmann::json metadata = nlohmann::json::parse(update->body);
  EXPECT_EQ(metadata["status"], 1);
  EXPECT_EQ(metadata["notes"], "New gold");
  EXPECT_EQ(metadata["patch"], host.BaseUrl() + WebHost::kPatchPath);
  auto patch = client.Get(WebHost::kPatchPath);
  ASSERT_TRUE(patch);
  const std::vector<unsigned char> bytes(patch->body.begin(), patch->body.end());
  EXPECT_EQ(metadata["size"], bytes.size());
  // Size and hash are computed from the bytes as received, so the metadata must describe exactly
  // the archive that the host serves.
  EXPECT_EQ(metadata["sha256"], Sha256Hex(bytes));
  // One ustar entry: its name, then its content in the next block.
  ASSERT_GE(bytes.size(), 3u * 512);
  // The name field is padded with zero bytes, and c_str() ends the string at the first of them,
  // leaving just the name.
  EXPECT_EQ(std::string(patch->body.c_str()), "Items/Tokens/Gold.json");
  // The format's mark stands at offset 257 of the 512-byte header block, and the file's content
  // begins at offset 512.
  EXPECT_EQ(patch->body.substr(257, 5), "ustar");
  const std::string gold = Read(std::filesystem::path(KV_RESOURCES_DIR) / "Items/Tokens/Gold.json");
  EXPECT_EQ(patch->body.substr(512, gold.size()), gold);

  auto missing = client.Get("/kesdrin/other.json");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);
  auto pushed = client.Post(WebHost::kServerListPath, std::string(64 * 1024, 'x'), "text/plain");
  // The host may answer with an error status or drop the connection before answering, and both
  // count as a refusal of the 64 KiB body.
  EXPECT_TRUE(!pushed || pushed->status >= 400) << "requests carry no body";
}

TEST_F(WebHostTest, AClientThatDoesNotTrustTheAuthorityGetsNothing) {
  WebHost host(settings);
  ASSERT_TRUE(host.Start());
  engine::test::TempFolder elsewhere;
  // The client gets a real authority, but one made in another folder, so the request fails for the
  // wrong issuer and not for a missing file.
  ASSERT_TRUE(engine::Certificates::EnsureLocal(elsewhere.path(), {}));
  httplib::SSLClient client("127.0.0.1", host.port());
  client.set_ca_cert_path(engine::Certificates::AuthorityFile(elsewhere.path()).string());
  client.enable_server_certificate_verification(true);
  EXPECT_FALSE(client.Get(WebHost::kServerListPath));
}

TEST_F(WebHostTest, WithoutAnUpdateOnlyTheStatusIsServed) {
  for (int status : {0, 2}) {
    settings.updateStatus = status;
    WebHost host(settings);
    ASSERT_TRUE(host.Start());
    auto client = Client(host);
    auto update = client->Get(WebHost::kUpdatePath);
    ASSERT_TRUE(update);
    // The whole document is compared, so notes, patch link, size or hash appearing beside the
    // status would fail the test.
    EXPECT_EQ(nlohmann::json::parse(update->body), (nlohmann::json{{"status", status}}));
    auto patch = client->Get(WebHost::kPatchPath);
    ASSERT_TRUE(patch);
    EXPECT_EQ(patch->status, 404);
  }
}

TEST_F(WebHostTest, APatchFileOutsideTheResourcesOrABadStatusStopsItBeforeItServes) {
  // The three paths climb out of the resources, are absolute, or stay inside but name no file.
  for (const std::string& outside : {std::string("../CMakeLists.txt"), std::string("/etc/passwd"),
                                     std::string("Items/none.json")}) {
    SCOPED_TRACE(outside);
    settings.patchFiles = {outside};
    // The braces matter: with parentheses the statement would declare a new variable called
    // settings instead of building a host from the fixture's settings.
    EXPECT_THROW(WebHost{settings}, std::runtime_error);
  }
  // The bad path is cleared first, so that only the status can cause the second exception. The
  // other tests use 0, 1 and 2, and 3 is the first value above them.
  settings.patchFiles = {};
  settings.updateStatus = 3;
  EXPECT_THROW(WebHost{settings}, std::runtime_error);
}

}  // namespace
}  // namespace kv
