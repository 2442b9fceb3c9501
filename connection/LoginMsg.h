#pragma once

#include <string>
#include <string_view>

#include "net/NetworkCodec.h"

namespace kv {

// The first message of every connection (client to server): who signs in, and
// with which version of the game.
struct LoginMsg {
  static constexpr std::string_view messageName = "LoginMsg";
  std::string idToken;
  std::string account;
  // 40 upper-case hexadecimal digits of the password hash.
  std::string password;
  std::string version;
  NETWORK_FIELDS(idToken, account, password, version)

  friend bool operator==(const LoginMsg&, const LoginMsg&) = default;
};

}  // namespace kv
