#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace kv {

// What the server keeps of an account's password: PBKDF2-HMAC-SHA256 of the
// hash the client sends, under a random salt of the account's own, so that a
// copy of the database gives no password hash that logs in.
struct StoredPassword {
  std::vector<std::uint8_t> salt;
  std::vector<std::uint8_t> hash;
  std::int32_t iterations = 0;

  static constexpr std::int32_t kDefaultIterations = 100000;

  // A new salt and the hash of `received` under it. Raises std::runtime_error
  // when the random source or the hash fails.
  static StoredPassword Make(std::string_view received, std::int32_t iterations = kDefaultIterations);
  // Compares in constant time.
  bool Matches(std::string_view received) const;
};

}  // namespace kv
