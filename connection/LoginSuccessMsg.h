#pragma once

#include <string_view>

namespace kv {

// The server accepted the login (server to client); the character list follows.
struct LoginSuccessMsg {
  static constexpr std::string_view messageName = "LoginSuccessMsg";
};

}  // namespace kv
