/*
 * Exercises the certificate and key files behind a TLS server: how they are made, reused, replaced
 * or refused, and which servers a client accepts. Most cases prepare a folder, change something in
 * it, and then either run a real handshake over loopback through Dial or start a server that must
 * fail. Results are judged by the connection counts, the captured log, and the folder's contents
 * before and after. The log capture is created just before the step under test, so earlier
 * messages do not count.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <memory>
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

// A file that cannot be opened reads as an empty string, not as a failure.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Keyed by bare file name, without descending into subfolders. Comparing two of these maps shows a
// file added, removed or changed in a single check.
std::map<std::string, std::string> FolderContents(const fs::path& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : fs::directory_iterator(folder))
    contents[entry.path().filename().string()] = Read(entry.path());
  return contents;
}

// Keeps only the nine permission bits, so results compare directly with values such as 0600. If
// stat fails, the test is marked as failed and the zeroed status gives mode 0.
unsigned Mode(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 0777;
}

// Plain copies of what the recorders saw, since the transports and recorders are gone once Dial
// returns.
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
  // Port 0 lets the system choose a free one, which the client then learns from ServerPort. This
  // is EXPECT because ASSERT cannot be used in a function that returns a value.
  EXPECT_TRUE(server.ServerStart(address, 0));
  // Created only after the server has started, so that files made by a first start are already
  // there for the client to trust.
  TlsTransport client(clientSettings);
  Recorder clientLog(client);
  client.ClientConnect(host.empty() ? address : host, server.ServerPort());
  bool settled = PollUntil(
      [&] {
        // Success needs both sides, as one may finish the handshake a poll before the other. A
        // failed dial is settled by the client's disconnect alone.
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
  // The certificate and the key of the authority, and the same pair for the server.
  EXPECT_EQ(made.size(), 4u);  // no temporary file is left behind
  for (const fs::path& key :
       {Certificates::AuthorityKeyFile(settings.dataFolder), Certificates::ServerKeyFile(settings.dataFolder)}) {
    EXPECT_EQ(Mode(key), 0600u) << key;
    EXPECT_NE(made[key.filename().string()].find("PRIVATE KEY"), std::string::npos);
  }
  EXPECT_NE(made[Certificates::AuthorityFile(settings.dataFolder).filename().string()].find("CERTIFICATE"),
            std::string::npos);

  LogCapture log;
  // The server is bound to the address but dialled by name, so the certificate made at the first
  // start has to cover localhost too.
  Outcome again = Dial(settings, "127.0.0.1", settings, "localhost");
  EXPECT_EQ(again.clientConnected, 1);
  // Certificates made again would differ in their bytes, so equal contents mean that the files
  // were reused.
  EXPECT_EQ(FolderContents(settings.dataFolder), made);
  EXPECT_FALSE(log.Contains(LogLevel::Info, "TLS certificates"));
}

TEST(TlsCertificateTest, AServerListensOnAHostNameAndClientsDialItByNameOrAddress) {
  TempFolder folder;
  TlsSettings settings = TestSettings(folder.path());
  for (const char* dialled : {"localhost", "127.0.0.1"}) {
    SCOPED_TRACE(dialled);
    Outcome outcome = Dial(settings, "localhost", settings, dialled);
    EXPECT_EQ(outcome.clientConnected, 1);
    EXPECT_TRUE(outcome.clientErrors.empty());
  }
}

// What is damaged or no longer fits is made anew; the authority's key survives
// whatever it can, so a client that trusts the authority from before still does.
TEST(TlsCertificateTest, DamagedOrUnfitFilesAreReplaced) {
  struct Case {
    const char* name;
    const char* damaged;  // a file made unreadable, or none
    std::string address;
    // authorityKept means that the authority's key survives, so clients trusting the old
    // certificate still connect. With only the authority's certificate damaged, it is made again
    // from the same key, and the server's certificate can stay. With the key lost, a new authority
    // must sign a new server certificate, and the old trust ends.
    bool authorityKept, newServerCertificate;
  } cases[] = {
      {"server certificate damaged", "server.pem", "127.0.0.1", true, true},
      {"server key damaged", "server-key.pem", "127.0.0.1", true, true},
      {"another bind address", nullptr, "127.0.0.2", true, true},
      {"authority certificate damaged", "local-ca.pem", "127.0.0.1", true, false},
      {"authority key damaged", "local-ca-key.pem", "127.0.0.1", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    TlsSettings settings = TestSettings(folder.path() / "data");
    ASSERT_TRUE(Certificates::EnsureLocal(settings.dataFolder, {}));
    std::map<std::string, std::string> before = FolderContents(settings.dataFolder);
    TlsSettings trustsBefore = settings;
    // The copy lies outside the data folder, so neither the damage nor the repair can touch it.
    trustsBefore.trustedCertificatesFile = folder.path() / "trusted-before.pem";
    fs::copy_file(Certificates::AuthorityFile(settings.dataFolder), trustsBefore.trustedCertificatesFile);
    const std::string garbage = "-----BEGIN GARBAGE-----\n";
    // Overwriting an existing file keeps its mode, so a damaged key is still private and is not
    // refused for being open to others. The temporary stream closes at the end of the statement,
    // before the server reads the file.
    if (c.damaged) std::ofstream(settings.dataFolder / c.damaged, std::ios::binary) << garbage;
    Outcome outcome = Dial(settings, c.address, trustsBefore);
    EXPECT_EQ(outcome.clientConnected, c.authorityKept ? 1 : 0);
    // A client that trusts the authority as it is now connects in every case, whether or not the
    // old one was kept.
    EXPECT_EQ(Dial(settings, c.address, settings).clientConnected, 1);
    std::map<std::string, std::string> after = FolderContents(settings.dataFolder);
    EXPECT_EQ(after["server.pem"] != before["server.pem"], c.newServerCertificate);
    EXPECT_EQ(after["local-ca-key.pem"] == before["local-ca-key.pem"], c.authorityKept);
    EXPECT_NE(after["local-ca.pem"], garbage);
    // A damaged key is kept aside, not lost.
    if (c.damaged && std::string(c.damaged).ends_with("key.pem")) {
      // Indexing a missing name gives an empty string, so an absent copy fails this comparison.
      EXPECT_EQ(after[std::string(c.damaged) + ".damaged.1"], garbage);
    }
  }
}

// As root, a file of mode 000 can be read; a folder in its place cannot.
TEST(TlsCertificateTest, AKeyThatCannotBeReadOrIsOpenToOthersStopsTheStartAndIsLeftAsItIs) {
  enum class Harm { Folder, NoPermission, OpenToOthers, Password };
  struct Case {
    const char* name;
    const char* key;
    Harm harm;
    // Text that the error log must contain, which ties each refusal to its own cause.
    const char* refusal;
  } cases[] = {
      {"authority key a folder", "local-ca-key.pem", Harm::Folder, "cannot read the key"},
      {"authority key of mode 000", "local-ca-key.pem", Harm::NoPermission, "cannot read the key"},
      {"authority key open to others", "local-ca-key.pem", Harm::OpenToOthers, "chmod 600"},
      {"server key open to others", "server-key.pem", Harm::OpenToOthers, "chmod 600"},
      {"authority key with a password", "local-ca-key.pem", Harm::Password, "protected by a password"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.harm == Harm::NoPermission && geteuid() == 0) continue;
    TempFolder folder;
    ASSERT_TRUE(Certificates::EnsureLocal(folder.path(), {}));
    fs::path key = folder.path() / c.key;
    if (c.harm == Harm::Folder) {
      fs::remove(key);
      fs::create_directory(key);
    } else if (c.harm == Harm::Password) {
      std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> locked(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"),
                                                                 EVP_PKEY_free);
      // Rewrites the key in place, so its mode stays private and the password is the only reason
      // to refuse it. The file is closed at the end of this block, before its contents are
      // recorded below.
      std::unique_ptr<BIO, decltype(&BIO_free)> file(BIO_new_file(key.c_str(), "w"), BIO_free);
      ASSERT_EQ(PEM_write_bio_PKCS8PrivateKey(file.get(), locked.get(), EVP_aes_128_cbc(), "secret", 6, nullptr,
                                              nullptr),
                1);
    }
    // Taken before the permissions change, because a key of mode 000 could not be read here
    // either. For a folder the map stays empty and is not compared.
    std::map<std::string, std::string> before = fs::is_directory(key) ? std::map<std::string, std::string>{}
                                                                       : FolderContents(folder.path());
    // Adds to the owner's bits: 0600 becomes 0644.
    if (c.harm == Harm::OpenToOthers)
      fs::permissions(key, fs::perms::group_read | fs::perms::others_read, fs::perm_options::add);
    if (c.harm == Harm::NoPermission) fs::permissions(key, fs::perms::none);
    LogCapture log;
    TlsTransport server(TestSettings(folder.path()));
    EXPECT_FALSE(server.ServerStart());
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.refusal));
    EXPECT_TRUE(log.Contains(LogLevel::Error, key.string()));
    // Gives the owner read access again, so that the comparison below can open the key.
    if (c.harm == Harm::NoPermission) fs::permissions(key, fs::perms::owner_read);
    if (c.harm == Harm::Folder) {
      EXPECT_TRUE(fs::is_directory(key));
    } else {
      EXPECT_EQ(FolderContents(folder.path()), before);
    }
  }
}

TEST(TlsCertificateTest, AKeyGivenInTheSettingsThatOthersMayReadIsRefused) {
  TempFolder folder;
  ASSERT_TRUE(Certificates::EnsureLocal(folder.path() / "made", {}));
  // The data folder is a different one, so the refusal can only concern the key named in the
  // settings.
  TlsSettings settings = TestSettings(folder.path() / "unused");
  settings.certificateFile = Certificates::ServerFile(folder.path() / "made");
  settings.keyFile = Certificates::ServerKeyFile(folder.path() / "made");
  // One extra bit is enough: 0600 becomes 0604.
  fs::permissions(settings.keyFile, fs::perms::others_read, fs::perm_options::add);
  LogCapture log;
  TlsTransport server(settings);
  EXPECT_FALSE(server.ServerStart());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Run: chmod 600 " + settings.keyFile.string()));
}

// Whatever the umask, no other user may change what the server trusts.
TEST(TlsCertificateTest, TheDataFolderIsMadeForItsOwnerAlone) {
  TempFolder folder;
  // With no umask, the system removes no bits from the mode asked for, so the 0700 below has to
  // come from the code that makes the folder.
  mode_t previous = umask(0);
  bool made = Certificates::EnsureLocal(folder.path() / "new" / "data", {});
  // Put back before the assertion, which would otherwise return early and leave the whole process
  // with a umask of 0.
  umask(previous);
  ASSERT_TRUE(made);
  EXPECT_EQ(Mode(folder.path() / "new" / "data"), 0700u);

  fs::create_directory(folder.path() / "open");
  // Set explicitly, because the mode given by create_directory depends on the umask. A folder that
  // already exists and is open to others brings a warning, and the call still succeeds.
  fs::permissions(folder.path() / "open", fs::perms::all);
  LogCapture log;
  ASSERT_TRUE(Certificates::EnsureLocal(folder.path() / "open", {}));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "run: chmod 700 " + (folder.path() / "open").string()));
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
    // The server must not report a connection either, even for a moment before the client turns it
    // down.
    EXPECT_EQ(outcome.serverConnected, 0);
    EXPECT_EQ(outcome.clientDisconnected, 1);
    // Stops here when there is no error, since the next line reads the first one.
    ASSERT_EQ(outcome.clientErrors.size(), 1u);
    EXPECT_NE(outcome.clientErrors[0].find(c.refusal), std::string::npos) << outcome.clientErrors[0];
    EXPECT_TRUE(log.Contains(LogLevel::Warning, c.refusal));
  }
}

}  // namespace
}  // namespace engine
