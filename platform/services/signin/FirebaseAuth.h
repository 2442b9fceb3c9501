#pragma once

#include <string>

#include "services/TaskOutcome.h"

namespace engine {

// The identity service (Firebase Authentication): it turns a sign-in
// credential into a signed-in user whose identity token the game server checks.
class FirebaseAuth {
 public:
  // Google's ID token (no access token), or Apple's identity token with the raw
  // nonce and the authorisation code under Apple's provider.
  struct Credential {
    std::string provider;  // "google.com", or the deployment's Apple provider id
    std::string idToken;
    std::string rawNonce;
    std::string authorizationCode;
  };
  struct User {
    std::string userId;
  };
  // "Available", or the name of what is missing.
  struct DependencyStatus {
    bool available = false;
    std::string name;
  };

  virtual ~FirebaseAuth() = default;
  virtual void CheckAndFixDependencies(Continuation<DependencyStatus> done) = 0;
  // A failure's first inner error may carry a numeric error code.
  virtual void SignInWithCredential(const Credential& credential, Continuation<User> done) = 0;
  // The signed-in user's identity token, refreshed when asked.
  virtual void GetIdToken(bool forceRefresh, Continuation<std::string> done) = 0;
};

}  // namespace engine
