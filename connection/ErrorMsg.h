#pragma once

#include <string>
#include <string_view>

#include "net/NetworkCodec.h"

namespace kv {

// A refusal or failure reported to the client (server to client).
struct ErrorMsg {
  static constexpr std::string_view messageName = "ErrorMsg";
  std::string text;
  // The server closes the connection after sending it.
  bool causesDisconnect = false;
  NETWORK_FIELDS(text, causesDisconnect)

  friend bool operator==(const ErrorMsg&, const ErrorMsg&) = default;
};

}  // namespace kv
