#pragma once

#include <string>

namespace kv {

// Checks the identity token a client signed in with (an identity provider's
// signed token) and says which account it proves, if any.
class IdentityCheck {
 public:
  virtual ~IdentityCheck() = default;
  // True when the token is genuine and proves the account.
  virtual bool Verify(const std::string& idToken, const std::string& account) = 0;
};

// The stand-in's check: it holds no provider's keys and reaches no provider, so
// it can verify no token and accepts none. A client that sends a token is
// refused; a desktop client sends none and signs in by account and password.
class UnverifiableTokens final : public IdentityCheck {
 public:
  bool Verify(const std::string&, const std::string&) override { return false; }
};

}  // namespace kv
