#pragma once

#include <httplib.h>

#include <filesystem>
#include <string>
#include <thread>

#include "net/tls/Certificates.h"

namespace engine::test {

// An HTTPS server on a free port of 127.0.0.1 with a certificate of the local
// authority made in `folder`; the test adds its routes before Start.
class HttpsTestServer {
 public:
  explicit HttpsTestServer(const std::filesystem::path& folder)
      : made_(Certificates::EnsureLocal(folder, {})),
        server_(Certificates::ServerFile(folder).c_str(), Certificates::ServerKeyFile(folder).c_str()),
        authority_(Certificates::AuthorityFile(folder)) {}
  ~HttpsTestServer() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }

  httplib::SSLServer& routes() { return server_; }
  bool Start() {
    if (!made_ || !server_.is_valid()) return false;
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    return true;
  }
  std::string Url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port_) + path; }
  int port() const { return port_; }
  const std::filesystem::path& authority() const { return authority_; }

 private:
  bool made_;
  httplib::SSLServer server_;
  std::filesystem::path authority_;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace engine::test
