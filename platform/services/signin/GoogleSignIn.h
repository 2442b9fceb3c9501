#pragma once

#include <string>

#include "services/TaskOutcome.h"

namespace engine {

// Google Sign-In on Android: who signs in, with an ID token for the identity
// service. The platform's implementation runs its steps on its own threads and
// continues on the main thread.
class GoogleSignIn {
 public:
  struct Configuration {
    std::string webClientId;
    bool useGameSignIn = false;
    bool requestEmail = true;
    bool requestIdToken = true;
  };
  struct User {
    std::string idToken;
    std::string email;
  };

  virtual ~GoogleSignIn() = default;
  virtual void Configure(const Configuration& configuration) = 0;
  virtual void SignOut() = 0;
  // Fails with an inner error carrying a status name, or without one; or is cancelled.
  virtual void SignIn(Continuation<User> done) = 0;
};

}  // namespace engine
