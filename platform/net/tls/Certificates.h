#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// The server's local certificate authority and the server certificate it signs,
// kept in a data folder: made on first start and reused later, so that a client
// on the same machine that trusts the authority can check whom it talks to.
class Certificates {
 public:
  static std::filesystem::path AuthorityFile(const std::filesystem::path& folder);
  static std::filesystem::path AuthorityKeyFile(const std::filesystem::path& folder);
  static std::filesystem::path ServerFile(const std::filesystem::path& folder);
  static std::filesystem::path ServerKeyFile(const std::filesystem::path& folder);

  // Makes sure the folder holds an authority and a server certificate signed by it,
  // valid for a while yet and naming localhost, 127.0.0.1, ::1 and the given hosts
  // (host names or IP addresses; wildcard addresses name nothing). Makes what is
  // missing, damaged or about to expire, issues a new server certificate under the
  // same authority when the hosts change, and leaves usable files alone. Keys are
  // written readable by the owner only. False, with the reason logged, on failure.
  static bool EnsureLocal(const std::filesystem::path& folder, const std::vector<std::string>& hosts);
};

}  // namespace engine
