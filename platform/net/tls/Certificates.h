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

  // Makes sure the folder (made readable by its owner only) holds an authority and
  // a server certificate signed by it, valid for a while yet and naming localhost,
  // 127.0.0.1, ::1 and the given hosts (host names or IP addresses; wildcard
  // addresses name nothing). Makes what is missing, damaged or about to expire,
  // issues a new server certificate under the same authority when the hosts
  // change, and leaves usable files alone. The authority's certificate is issued
  // again from its key; a damaged key is kept aside before a new one is made.
  // Keys are written readable by the owner only. False, with the reason logged, on
  // failure, and when a key is there but cannot be read or others may read it:
  // such a key is left as it is.
  static bool EnsureLocal(const std::filesystem::path& folder, const std::vector<std::string>& hosts);

  // True unless other users may read or change the key file; logs the refusal,
  // with the command that mends it, when they may.
  static bool KeyIsPrivate(const std::filesystem::path& key);
};

}  // namespace engine
