#pragma once

#include "app/CommandLine.h"
#include "engine/scene/Component.h"

namespace kv {

// Plays the login and the lobby by itself, as the command line asks, through the
// screens' own actions: signs in, creates a character, enters the world with one.
// Each step is taken once and said in the log.
class ClientScript : public engine::Component {
 public:
  explicit ClientScript(const CommandLine& line) : line_(line) {}

 protected:
  void Update() override;

 private:
  void SignIn();
  void Lobby();

  const CommandLine& line_;
  bool signedIn_ = false;
  bool creating_ = false;
  bool created_ = false;
  bool entering_ = false;
  bool arrived_ = false;
};

}  // namespace kv
