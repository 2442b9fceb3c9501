#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/runtime/Log.h"
#include "net/tls/TlsTransport.h"
#include "tests/platform/net/tls/TlsTestSupport.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using tls_test::Bytes;
using tls_test::PollFor;
using tls_test::PollUntil;
using tls_test::Recorder;

constexpr rlim_t kSoftLimit = 40;
constexpr rlim_t kHardLimit = 64;

void WriteLine(int to, const std::string& line) {
  std::string text = line + "\n";
  if (write(to, text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(3);
}

// The server, in a child process of its own: a hard limit cannot be raised again,
// and no other test must run under it. It echoes what it gets, tells a client it
// has no room for "full", and takes commands: fill the table of files, empty it, quit.
[[noreturn]] void ServeUnderTheLimit(const TlsSettings& settings, int commands, int reports) {
  rlimit limit{kSoftLimit, kHardLimit};
  if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(2);
  fcntl(commands, F_SETFL, O_NONBLOCK);
  LogCapture log;
  TlsTransport server(settings);
  server.serverEvents.data = [&](int id, std::span<const std::uint8_t> packet, int) { server.ServerSend(id, packet); };
  server.serverEvents.refusal = [] { return Bytes{'f', 'u', 'l', 'l'}; };
  if (!server.ServerStart()) _exit(2);
  getrlimit(RLIMIT_NOFILE, &limit);
  WriteLine(reports, fmt::format("{} {} {}", server.ServerPort(), limit.rlim_cur, server.settings().maxConnections));
  std::vector<int> filler;
  for (;;) {
    server.Poll();
    char command = 0;
    if (read(commands, &command, 1) == 1) {
      if (command == 'f') {
        for (int fd; (fd = open("/dev/null", O_RDONLY)) >= 0;) filler.push_back(fd);
      } else if (command == 'e') {
        for (int fd : filler) close(fd);
        filler.clear();
      } else {
        WriteLine(reports, std::to_string(log.Count(LogLevel::Warning, "cannot accept a connection")));
        _exit(0);
      }
      WriteLine(reports, "done");
    }
    std::this_thread::sleep_for(1ms);
  }
}

class ChildServer {
 public:
  explicit ChildServer(const TlsSettings& settings) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(toChild[1]);
      close(fromChild[0]);
      ServeUnderTheLimit(settings, toChild[0], fromChild[1]);
    }
    close(toChild[0]);
    close(fromChild[1]);
    commands_ = toChild[1];
    reports_ = fromChild[0];
  }
  ~ChildServer() {
    if (pid_ <= 0) return;
    close(commands_);
    close(reports_);
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  ChildServer(const ChildServer&) = delete;
  ChildServer& operator=(const ChildServer&) = delete;

  // The child's next line; none when it says nothing for a while.
  std::optional<std::string> Report(std::chrono::milliseconds wait = 10s) {
    std::string line;
    char c = 0;
    pollfd ready{reports_, POLLIN, 0};
    while (poll(&ready, 1, static_cast<int>(wait.count())) == 1 && read(reports_, &c, 1) == 1) {
      if (c == '\n') return line;
      line += c;
    }
    return std::nullopt;
  }
  std::optional<std::string> Command(char command) {
    if (write(commands_, &command, 1) != 1) return std::nullopt;
    return Report();
  }
  // The child's exit code once it has quit.
  int Quit() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = 0;
    close(commands_);
    close(reports_);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int commands_ = -1;
  int reports_ = -1;
};

struct Client {
  Client(const TlsSettings& settings, std::uint16_t port) : transport(settings), log(transport) {
    transport.ClientConnect("127.0.0.1", port);
  }
  void Poll() { transport.Poll(); }
  // Connected, or told it is not.
  bool settled() const { return log.clientDisconnected == 1 || (log.clientConnected == 1 && !told()); }
  bool told() const { return !log.clientReceived.empty() && log.clientReceived[0] == Bytes{'f', 'u', 'l', 'l'}; }
  TlsTransport transport;
  Recorder log;
};

// Polls the clients until each has settled, and a little longer: a client told
// "full" may be connected a moment before it hears so.
bool Settle(std::vector<std::unique_ptr<Client>>& clients, Client& held) {
  auto deadline = std::chrono::steady_clock::now() + 20s;
  std::optional<std::chrono::steady_clock::time_point> settled;
  for (;;) {
    bool all = true;
    for (auto& client : clients) {
      client->Poll();
      all = all && client->settled();
    }
    held.Poll();
    auto now = std::chrono::steady_clock::now();
    if (!all) settled.reset();
    else if (!settled) settled = now;
    else if (now - *settled > 300ms) return true;
    if (now > deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
}

// The server raises its soft limit to the hard one and keeps its cap below it;
// with every file of the process taken, it backs off accepting, logs that once a
// second, and goes on serving the connection it holds; with files free again, it
// takes the clients that waited.
TEST(TlsDescriptorLimitTest, AtTheLimitTheServerBacksOffAndServesWhomItHolds) {
  tls_test::TempFolder folder;
  TlsSettings settings = tls_test::TestSettings(folder.path());
  settings.maxConnectionsPerAddress = settings.maxConnections;
  ChildServer child(settings);
  // Clients that wait in the server's queue while it backs off must not give up first.
  TlsSettings clientSettings = settings;
  clientSettings.handshakeTimeout = 20s;
  std::optional<std::string> started = child.Report();
  ASSERT_TRUE(started);
  unsigned port = 0, soft = 0, cap = 0;
  ASSERT_EQ(std::sscanf(started->c_str(), "%u %u %u", &port, &soft, &cap), 3) << *started;
  EXPECT_EQ(soft, kHardLimit);
  EXPECT_GT(cap, 0u);
  EXPECT_LE(cap + 16, soft) << "room for the server's own files";

  Client held(settings, static_cast<std::uint16_t>(port));
  ASSERT_TRUE(PollUntil([&] { return held.log.clientConnected == 1; }, held));
  std::size_t echoes = 0;
  auto echo = [&] {
    if (!held.transport.ClientSend(Bytes{1, 2, 3})) return false;
    ++echoes;
    return PollUntil([&] { return held.log.clientReceived.size() == echoes; }, held);
  };
  ASSERT_TRUE(echo());

  // Five more than the cap: those over it are told, or closed when there is no room to tell them.
  std::vector<std::unique_ptr<Client>> crowd;
  for (unsigned i = 0; i < cap + 5; ++i)
    crowd.push_back(std::make_unique<Client>(clientSettings, static_cast<std::uint16_t>(port)));
  ASSERT_TRUE(Settle(crowd, held));
  std::size_t in = 0;
  for (const auto& client : crowd) in += client->log.clientDisconnected == 0 ? 1 : 0;
  EXPECT_EQ(in + 1, cap);
  ASSERT_TRUE(echo());
  crowd.clear();
  PollFor(500ms, held);

  ASSERT_EQ(child.Command('f'), "done");
  std::vector<std::unique_ptr<Client>> waiting;
  for (int i = 0; i < 3; ++i) waiting.push_back(std::make_unique<Client>(clientSettings, static_cast<std::uint16_t>(port)));
  auto end = std::chrono::steady_clock::now() + 2s;
  while (std::chrono::steady_clock::now() < end) {
    for (auto& client : waiting) client->Poll();
    ASSERT_TRUE(echo());
    PollFor(100ms, held);
  }
  for (const auto& client : waiting) EXPECT_EQ(client->log.clientConnected, 0);
  ASSERT_EQ(child.Command('e'), "done");
  ASSERT_TRUE(Settle(waiting, held));
  for (const auto& client : waiting) EXPECT_EQ(client->log.clientConnected, 1);
  ASSERT_TRUE(echo());

  std::optional<std::string> warnings = child.Command('q');
  ASSERT_TRUE(warnings);
  std::printf("[ figures  ] limit %u files, cap %u connections; %zu echoes served; %s accept warnings in 2 s\n", soft,
              cap, echoes, warnings->c_str());
  EXPECT_GE(std::stoi(*warnings), 1);
  EXPECT_LE(std::stoi(*warnings), 4);
  EXPECT_EQ(child.Quit(), 0);
  EXPECT_EQ(held.log.clientDisconnected, 0);
}

}  // namespace
}  // namespace engine
