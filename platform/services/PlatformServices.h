#pragma once

#include <functional>
#include <memory>

namespace engine {

class AppleSignIn;
class ContentPatcher;
class FirebaseAuth;
class GoogleSignIn;
class HttpClient;
class LocalNotifications;
class World;

// The outside services a world's game may call (world.Get<PlatformServices>()),
// as the program or a test gives them; none where the platform has none (a
// desktop has no sign-in). They must outlive the world.
class PlatformServices {
 public:
  explicit PlatformServices(World&) {}

  HttpClient* http = nullptr;
  ContentPatcher* patcher = nullptr;
  LocalNotifications* notifications = nullptr;
  GoogleSignIn* googleSignIn = nullptr;
  FirebaseAuth* firebaseAuth = nullptr;
  // Makes the Sign in with Apple manager, where there is one.
  std::function<std::unique_ptr<AppleSignIn>()> appleSignIn;
};

}  // namespace engine
