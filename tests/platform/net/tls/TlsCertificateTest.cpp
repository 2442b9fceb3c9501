#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/runtime/Log.h"
#include "net/tls/Certificates.h"
#include "net/tls/TlsTransport.h"
#include "tests/platform/net/tls/TlsTestSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using tls_test::PollUntil;
using tls_test::Recorder;
using tls_test::TempFolder;
using tls_test::TestSettings;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::map<std::string, std::string> FolderContents(const fs::path& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : fs::directory_iterator(folder))
    contents[entry.path().filename().string()] = Read(entry.path());
  return contents;
}

unsigned Mode(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 0777;
}

struct Outcome {
  int serverConnected = 0;
  int clientConnected = 0;
  int clientDisconnected = 0;
  std::vector<std::string> clientErrors;
};

// Starts a server on the address and has a client dial it (or the host given);
// polls until the client is connected or told it is not.
Outcome Dial(const TlsSettings& serverSettings, const std::string& address, const TlsSettings& clientSettings,
             const std::string& host = {}) {
  TlsTransport server(serverSettings);
  Recorder serverLog(server);
  EXPECT_TRUE(server.ServerStart(address, 0));
  TlsTransport client(clientSettings);
  Recorder clientLog(client);
  client.ClientConnect(host.empty() ? address : host, server.ServerPort());
  bool settled = PollUntil(
      [&] {
        return (clientLog.clientConnected == 1 && serverLog.connected.size() == 1) || clientLog.clientDisconnected == 1;
      },
      server, client);
  EXPECT_TRUE(settled);
  return {static_cast<int>(serverLog.connected.size()), clientLog.clientConnected, clientLog.clientDisconnected,
          clientLog.clientErrors};
}

TEST(TlsCertificateTest, TheFirstStartMakesTheFilesAndLaterStartsReuseThem) {
  TempFolder folder;
  TlsSettings settings = TestSettings(folder.path() / "data");
  Outcome first = Dial(settings, "127.0.0.1", settings);
  EXPECT_EQ(first.clientConnected, 1);
  std::map<std::string, std::string> made = FolderContents(settings.dataFolder);
  EXPECT_EQ(made.size(), 4u);  // no temporary file is left behind
  for (const fs::path& key :
       {Certificates::AuthorityKeyFile(settings.dataFolder), Certificates::ServerKeyFile(settings.dataFolder)}) {
    EXPECT_EQ(Mode(key), 0600u) << key;
    EXPECT_NE(made[key.filename().string()].find("PRIVATE KEY"), std::string::npos);
  }
  EXPECT_NE(made[Certificates::AuthorityFile(settings.dataFolder).filename().string()].find("CERTIFICATE"),
            std::string::npos);

  LogCapture log;
  Outcome again = Dial(settings, "127.0.0.1", settings, "localhost");
  EXPECT_EQ(again.clientConnected, 1);
  EXPECT_EQ(FolderContents(settings.dataFolder), made);
  EXPECT_FALSE(log.Contains(LogLevel::Info, "TLS certificates"));
}

// What is damaged or no longer fits is made anew; the authority survives whatever it can.
TEST(TlsCertificateTest, DamagedOrUnfitFilesAreReplaced) {
  struct Case {
    const char* name;
    const char* damaged;  // a file made unreadable, or none
    std::string address;
    bool newAuthority;
  } cases[] = {
      {"server certificate damaged", "server.pem", "127.0.0.1", false},
      {"server key damaged", "server-key.pem", "127.0.0.1", false},
      {"another bind address", nullptr, "127.0.0.2", false},
      {"authority key damaged", "local-ca-key.pem", "127.0.0.1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    TlsSettings settings = TestSettings(folder.path());
    ASSERT_TRUE(Certificates::EnsureLocal(folder.path(), {}));
    std::map<std::string, std::string> before = FolderContents(folder.path());
    if (c.damaged) std::ofstream(folder.path() / c.damaged, std::ios::binary) << "-----BEGIN GARBAGE-----\n";
    Outcome outcome = Dial(settings, c.address, settings);
    EXPECT_EQ(outcome.clientConnected, 1);
    std::map<std::string, std::string> after = FolderContents(folder.path());
    EXPECT_NE(after["server.pem"], before["server.pem"]);
    EXPECT_EQ(after["local-ca.pem"] != before["local-ca.pem"], c.newAuthority);
  }
}

TEST(TlsCertificateTest, AClientRefusesAServerItCannotTrust) {
  TempFolder folder;
  TlsSettings serverSettings = TestSettings(folder.path() / "server");
  ASSERT_TRUE(Certificates::EnsureLocal(serverSettings.dataFolder, {}));
  ASSERT_TRUE(Certificates::EnsureLocal(folder.path() / "other", {}));
  struct Case {
    const char* name;
    std::string address;
    fs::path trusted;
    const char* refusal;
  } cases[] = {
      {"another authority", "127.0.0.1", Certificates::AuthorityFile(folder.path() / "other"),
       "certificate is not trusted"},
      // The certificate names 127.0.0.1, not 127.0.0.2.
      {"another address", "127.0.0.2", Certificates::AuthorityFile(serverSettings.dataFolder), "IP address mismatch"},
      {"no trusted certificates", "127.0.0.1", folder.path() / "missing.pem", "cannot read the trusted certificates"},
  };
  serverSettings.certificateFile = Certificates::ServerFile(serverSettings.dataFolder);
  serverSettings.keyFile = Certificates::ServerKeyFile(serverSettings.dataFolder);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TlsSettings clientSettings = TestSettings(folder.path() / "client");
    clientSettings.trustedCertificatesFile = c.trusted;
    LogCapture log;
    Outcome outcome = Dial(serverSettings, c.address, clientSettings);
    EXPECT_EQ(outcome.clientConnected, 0);
    EXPECT_EQ(outcome.serverConnected, 0);
    EXPECT_EQ(outcome.clientDisconnected, 1);
    ASSERT_EQ(outcome.clientErrors.size(), 1u);
    EXPECT_NE(outcome.clientErrors[0].find(c.refusal), std::string::npos) << outcome.clientErrors[0];
    EXPECT_TRUE(log.Contains(LogLevel::Warning, c.refusal));
  }
}

}  // namespace
}  // namespace engine
