/*
 * Serves a few fixed documents over HTTPS from a thread of its own. The constructor reads the
 * image and builds the patch, so bad settings raise before anything listens. Start loads the
 * certificate, binds the port, completes the JSON that contains links, registers the handlers and
 * only then starts the listening thread. The handlers read the strings in Served without a lock,
 * which works because nothing changes them while the server runs. Stop ends the thread before it
 * releases the server.
 */
#include "server/web/WebHost.h"

#include <httplib.h>
#include <openssl/ssl.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

#include "engine/runtime/Log.h"
#include "net/tls/Certificates.h"
#include "server/web/PatchArchive.h"

namespace kv {
namespace fs = std::filesystem;
using engine::Log;

// Holds the response bodies beside the server whose handlers refer to them, so the strings must
// outlive it. Members are destroyed in reverse order, the strings last.
struct WebHost::Served {
  std::string serverList;
  std::string update;
  std::string image;
  std::string patch;
  std::unique_ptr<httplib::SSLServer> server;
  std::thread thread;
};

namespace {

std::string ReadResource(const fs::path& resources, const std::string& name, std::size_t maxBytes) {
  std::error_code error;
  const fs::path path = resources / name;
  // Refuses every name containing two dots in a row, even inside a file name such as a..png.
  if (fs::path(name).is_absolute() || name.find("..") != std::string::npos || !fs::is_regular_file(path, error))
    throw std::runtime_error("the web host has no file " + name + " in " + resources.string());
  if (fs::file_size(path, error) > maxBytes) throw std::runtime_error("the file " + name + " is larger than its limit");
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

WebHost::WebHost(WebHostSettings settings) : settings_(std::move(settings)), served_(std::make_unique<Served>()) {
  if (settings_.updateStatus < 0 || settings_.updateStatus > 2)
    throw std::runtime_error("the update status is 0, 1 or 2, not " + std::to_string(settings_.updateStatus));
  served_->image = ReadResource(settings_.resources, settings_.publicityImage, settings_.maxFileBytes);
  nlohmann::json update = {{"status", settings_.updateStatus}};
  // Only status 1 carries a patch. Its address is missing here because the port is not known until
  // Start has bound it.
  if (settings_.updateStatus == 1) {
    const PatchArchive patch = PatchArchive::Build(settings_.resources, settings_.patchFiles, settings_.maxFileBytes);
    served_->patch.assign(patch.bytes().begin(), patch.bytes().end());
    update["size"] = patch.bytes().size();
    update["notes"] = settings_.releaseNotes;
    update["sha256"] = patch.sha256();
  }
  served_->update = update.dump();
}

WebHost::~WebHost() { Stop(); }

std::string WebHost::BaseUrl() const {
  const bool ipv6 = settings_.publicHost.find(':') != std::string::npos;
  return "https://" + (ipv6 ? "[" + settings_.publicHost + "]" : settings_.publicHost) + ":" + std::to_string(port_);
}

bool WebHost::Start() {
  // Starting a running host changes nothing and succeeds.
  if (served_->server) return true;
  const fs::path folder = settings_.dataFolder;
  if (!engine::Certificates::EnsureLocal(folder, {settings_.publicHost})) {
    Log::Error("web host: no certificate in {}", folder.string());
    return false;
  }
  const std::string certificate = engine::Certificates::ServerFile(folder).string();
  const std::string key = engine::Certificates::ServerKeyFile(folder).string();
  // Setup succeeds only if every step returns 1, including the check that the key belongs to the
  // certificate; is_valid reports the result below.
  auto server = std::make_unique<httplib::SSLServer>([&](SSL_CTX& context) {
    return SSL_CTX_set_min_proto_version(&context, TLS1_3_VERSION) == 1 &&
           SSL_CTX_use_certificate_chain_file(&context, certificate.c_str()) == 1 &&
           SSL_CTX_use_PrivateKey_file(&context, key.c_str(), SSL_FILETYPE_PEM) == 1 &&
           SSL_CTX_check_private_key(&context) == 1;
  });
  if (!server->is_valid()) {
    Log::Error("web host: the certificate in {} does not load", folder.string());
    return false;
  }
  server->new_task_queue = [] { return new httplib::ThreadPool(4); };
  server->set_payload_max_length(1024);
  server->set_read_timeout(5, 0);
  server->set_write_timeout(5, 0);
  server->set_keep_alive_max_count(20);
  // Binding is separate from listening so that the real port is known before the documents are
  // written. Failure becomes -1 for a chosen port too.
  const int bound = settings_.port == 0 ? server->bind_to_any_port(settings_.bindAddress)
                                        : (server->bind_to_port(settings_.bindAddress, settings_.port)
                                               ? settings_.port
                                               : -1);
  if (bound <= 0) {
    Log::Error("web host: cannot listen on {}:{}", settings_.bindAddress, settings_.port);
    return false;
  }
  port_ = static_cast<std::uint16_t>(bound);
  // The documents name the port, which is known only now.
  nlohmann::json list = {
      {"server", {{{"name", settings_.serverName}, {"ip", settings_.serverAddress}, {"port", settings_.serverPort}}}},
      {"pub", {{{"link", BaseUrl() + kPublicityPath}}}}};
  served_->serverList = list.dump();
  if (settings_.updateStatus == 1) {
    // Parses and writes the document again, so a start after a stop replaces the old address.
    nlohmann::json update = nlohmann::json::parse(served_->update);
    update["patch"] = BaseUrl() + kPatchPath;
    served_->update = update.dump();
  }
  const Served& served = *served_;
  // The handler keeps a reference to the body, not a copy, so it must be given a string that lives
  // in served_.
  auto serve = [](const std::string& body, const char* type) {
    return [&body, type](const httplib::Request&, httplib::Response& response) { response.set_content(body, type); };
  };
  server->Get(kServerListPath, serve(served.serverList, "application/json"));
  server->Get(kUpdatePath, serve(served.update, "application/json"));
  server->Get(kPublicityPath, serve(served.image, "image/png"));
  if (settings_.updateStatus == 1) server->Get(kPatchPath, serve(served.patch, "application/x-tar"));
  // Refers to the server object itself, which stays in place when its owning pointer moves.
  httplib::SSLServer& running = *server;
  served_->server = std::move(server);
  served_->thread = std::thread([&running] { running.listen_after_bind(); });
  Log::Info("web host: serving {}{} (HTTPS)", BaseUrl(), kServerListPath);
  return true;
}

void WebHost::Stop() {
  if (!served_ || !served_->server) return;
  // The order matters: stop makes the listening call return, join waits for the thread to leave
  // it, and only then may the server be destroyed.
  served_->server->stop();
  if (served_->thread.joinable()) served_->thread.join();
  served_->server.reset();
}

}  // namespace kv
