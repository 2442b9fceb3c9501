#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kv {

enum class RunMode { Server, Client, Host };

// What the command line asks of the program.
struct CommandLine {
  RunMode mode = RunMode::Server;
  bool help = false;
  bool version = false;
  std::string resources;       // empty: the built-in resources folder
  double frameRate = 30;       // frames per second of the loop
  long long frames = -1;       // stop after this many frames; -1 runs until a signal
  std::string preferences;     // empty: the default preferences file
  std::string address = "127.0.0.1";  // server: where it listens; client: where it connects
  std::uint16_t port = 7777;
  std::string dataFolder;      // empty: the user's data folder (the server's certificates)
  std::string trust;           // client: the trusted certificates; empty: the data folder's authority
  int windowWidth = 1280;      // client and host: the window
  int windowHeight = 720;
  bool fullscreen = false;
  std::string screenshot;      // client and host: a PNG of the last frame; empty: none
  // Server: its web host (server list, publicity image, update metadata and patch).
  std::uint16_t webPort = 7780;
  int updateStatus = 0;               // 0 none, 1 a content patch, 2 a new build
  std::string releaseNotes;
  std::vector<std::string> patchFiles;  // below the resources folder

  // Client: where the server list is (https), and what the login sends, since a
  // desktop has no sign-in.
  std::string serverList = "https://127.0.0.1:7780/kesdrin/serverKesdrin.json";
  std::string account;         // empty: the user's login name, reduced to what an account may hold
  std::string password;
  // Client: what the screens do by themselves, for runs without a player.
  bool acceptUpdate = false;   // take the patch the update check offers
  bool autoLogin = false;      // sign in as soon as a server is chosen
  std::string createCharacter; // create this character in the lobby when the account has none of the name
  int createClass = 0;         // its class, by index of the creation window's list
  std::string playCharacter;   // enter the world with this character

  // The command line, or the reason it is not understood.
  static std::optional<CommandLine> Parse(const std::vector<std::string>& arguments, std::string& problem);
  static const char* Usage();
};

const char* RunModeName(RunMode mode);

}  // namespace kv
