#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kv {

// What the web host serves and where.
struct WebHostSettings {
  // Where it listens; port 0 lets the system choose.
  std::string bindAddress = "127.0.0.1";
  std::uint16_t port = 7780;
  // The host name or address in its links and certificate.
  std::string publicHost = "127.0.0.1";
  // The folder of the local certificate authority (the game transport's).
  std::filesystem::path dataFolder;
  std::filesystem::path resources;
  // The list's one game server.
  std::string serverName = "Kesdrin";
  std::string serverAddress = "127.0.0.1";
  std::uint16_t serverPort = 7777;
  // Below the resources folder.
  std::string publicityImage = "Sprites/Items/chest.png";
  // 0 no update, 1 a content patch of patchFiles (below the resources folder), 2 a new build.
  int updateStatus = 0;
  std::string releaseNotes;
  std::vector<std::string> patchFiles;
  // The largest file it serves (the image, the patch).
  std::size_t maxFileBytes = 16 * 1024 * 1024;
};

// The stand-in for the game's web host, over HTTPS with the certificate of the
// local authority:
//   /kesdrin/serverKesdrin.json  {"server":[{"name","ip","port"}],"pub":[{"link"}]}
//   /pub/publicity.png           the publicity image
//   /patcher/update.json         {"status":0|1|2} and, for 1, "size" (bytes),
//                                "notes", "patch" (its address) and "sha256"
//   /patcher/patch.tar           the content patch (see PatchArchive)
// Everything is made when it is built and served as it is; requests carry no
// body (a larger one than a few bytes is refused) and a handful of threads
// answer them apart from the game's.
class WebHost {
 public:
  // Raises std::runtime_error naming what cannot be served.
  explicit WebHost(WebHostSettings settings);
  ~WebHost();
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  // False, logged, when it cannot listen or has no certificate.
  bool Start();
  void Stop();
  std::uint16_t port() const { return port_; }
  // "https://host:port"
  std::string BaseUrl() const;
  static constexpr const char* kServerListPath = "/kesdrin/serverKesdrin.json";
  static constexpr const char* kPublicityPath = "/pub/publicity.png";
  static constexpr const char* kUpdatePath = "/patcher/update.json";
  static constexpr const char* kPatchPath = "/patcher/patch.tar";

 private:
  struct Served;

  WebHostSettings settings_;
  std::unique_ptr<Served> served_;
  std::uint16_t port_ = 0;
};

}  // namespace kv
