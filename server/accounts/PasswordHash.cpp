/*
 * Derives a 32-byte key from what the client sends and a salt, once when a password is stored and
 * again whenever one is tested. Make keeps the salt and the iteration count beside the hash, and
 * Matches repeats the derivation with those stored values, so changing the default count leaves
 * existing passwords usable.
 */
#include "server/accounts/PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace kv {
namespace {

constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;

std::vector<std::uint8_t> Derive(std::string_view received, const std::vector<std::uint8_t>& salt,
                                 std::int32_t iterations) {
  std::vector<std::uint8_t> hash(kHashBytes);
  if (iterations < 1 ||
      PKCS5_PBKDF2_HMAC(received.data(), static_cast<int>(received.size()), salt.data(), static_cast<int>(salt.size()),
                        iterations, EVP_sha256(), static_cast<int>(hash.size()), hash.data()) != 1)
    throw std::runtime_error("the password hash failed");
  return hash;
}

}  // namespace

StoredPassword StoredPassword::Make(std::string_view received, std::int32_t iterations) {
  StoredPassword stored;
  stored.salt.resize(kSaltBytes);
  if (RAND_bytes(stored.salt.data(), static_cast<int>(stored.salt.size())) != 1)
    throw std::runtime_error("the random source failed");
  stored.iterations = iterations;
  stored.hash = Derive(received, stored.salt, iterations);
  return stored;
}

bool StoredPassword::Matches(std::string_view received) const {
  // A default-constructed value, with an empty hash and zero iterations, matches nothing. The size
  // test also keeps the comparison below inside the stored hash.
  if (hash.size() != kHashBytes || iterations < 1) return false;
  const std::vector<std::uint8_t> candidate = Derive(received, salt, iterations);
  return CRYPTO_memcmp(candidate.data(), hash.data(), kHashBytes) == 0;
}

}  // namespace kv
