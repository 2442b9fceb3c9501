#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Sign in with Apple on iPhone. Its manager is advanced once a frame on the main
// thread and calls back from there.
class AppleSignIn {
 public:
  // What to ask of the user: the full name and the e-mail address are 3.
  static constexpr int kFullNameAndEmail = 3;

  // The credential of a successful login: an Apple ID credential carries the
  // identity token and the authorisation code (UTF-8 bytes); other kinds carry
  // neither.
  struct Credential {
    bool isAppleIdCredential = false;
    std::vector<std::uint8_t> identityToken;
    std::vector<std::uint8_t> authorizationCode;
  };
  struct Error {
    int code = 0;
    std::string domain;
  };

  virtual ~AppleSignIn() = default;
  virtual bool IsSupported() const = 0;
  // Once a frame.
  virtual void Update() = 0;
  // `nonce` is the SHA-256 of the raw nonce; no state is passed.
  virtual void LoginWithAppleId(int options, const std::string& nonce,
                                std::function<void(const Credential&)> success,
                                std::function<void(const Error&)> failure) = 0;
};

}  // namespace engine
