/*
 * Stands in for the Google, Firebase and Apple sign-in services, so that a test decides when and
 * how each asynchronous step ends. A call from the code under test records its arguments and
 * stores its callback without answering. The test then ends the step: PendingStep posts the answer
 * to the main thread's context, while the Apple fake holds it until its next Update(). Between the
 * two a test can check what happens while an answer is outstanding.
 */
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/SynchronizationContext.h"
#include "services/signin/AppleSignIn.h"
#include "services/signin/FirebaseAuth.h"
#include "services/signin/GoogleSignIn.h"

namespace kv::test {

// One asynchronous step that waits for the test to end it; its continuation then
// runs on the main thread in the next frame, as the services' do.
template <class T>
class PendingStep {
 public:
  // Holds one continuation: beginning again before End() drops the earlier one uncalled.
  void Begin(engine::Continuation<T> done) { done_ = std::move(done); }
  bool waiting() const { return static_cast<bool>(done_); }
  void End(engine::SynchronizationContext& mainThread, engine::TaskOutcome<T> outcome) {
    // The continuation is taken out at once, so waiting() is false before it has run, and it may
    // itself begin the same step again. With nothing waiting, the posted task does nothing.
    mainThread.Post([done = std::exchange(done_, {}), outcome = std::move(outcome)] {
      if (done) done(outcome);
    });
  }

 private:
  engine::Continuation<T> done_;
};

class FakeGoogleSignIn final : public engine::GoogleSignIn {
 public:
  void Configure(const Configuration& value) override { configuration = value; }
  void SignOut() override { ++signOuts; }
  void SignIn(engine::Continuation<User> done) override { signIn.Begin(std::move(done)); }

  std::optional<Configuration> configuration;
  int signOuts = 0;
  PendingStep<User> signIn;
};

class FakeFirebaseAuth final : public engine::FirebaseAuth {
 public:
  void CheckAndFixDependencies(engine::Continuation<DependencyStatus> done) override { dependencies.Begin(std::move(done)); }
  void SignInWithCredential(const Credential& credential, engine::Continuation<User> done) override {
    // Kept in the order of the calls, so a test can see repeated sign-ins as well as the last one.
    credentials.push_back(credential);
    signIn.Begin(std::move(done));
  }
  void GetIdToken(bool forceRefresh, engine::Continuation<std::string> done) override {
    // Tells of the latest call only, and is also false when no token was asked for.
    refreshed = forceRefresh;
    token.Begin(std::move(done));
  }

  PendingStep<DependencyStatus> dependencies;
  std::vector<Credential> credentials;
  PendingStep<User> signIn;
  bool refreshed = false;
  PendingStep<std::string> token;
};

// The manager calls back within its own per-frame step, as Apple's plugin does.
class FakeAppleSignIn final : public engine::AppleSignIn {
 public:
  bool IsSupported() const override { return true; }
  void Update() override {
    // Emptied before the call, so an answer is given once and a callback may lead to a new one
    // without it being wiped afterwards.
    if (answer) std::exchange(answer, {})();
  }
  void LoginWithAppleId(int options, const std::string& hashedNonce, std::function<void(const Credential&)> success,
                        std::function<void(const Error&)> failure) override {
    asked = options;
    nonce = hashedNonce;
    succeed = std::move(success);
    fail = std::move(failure);
  }
  void Succeed(Credential credential) {
    // The stored callback is looked up when Update() runs, not here, so LoginWithAppleId() must
    // have been called by then. A second answer set before that Update() replaces the first.
    answer = [this, credential] { succeed(credential); };
  }
  void Fail(Error error) {
    answer = [this, error] { fail(error); };
  }

  int asked = 0;
  std::string nonce;
  std::function<void(const Credential&)> succeed;
  std::function<void(const Error&)> fail;
  std::function<void()> answer;
};

}  // namespace kv::test
