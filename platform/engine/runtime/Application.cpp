#include "engine/runtime/Application.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>
#include <thread>

#include "engine/runtime/Log.h"

extern char** environ;

namespace engine {
namespace {

RuntimePlatform currentPlatform = RuntimePlatform::LinuxPlayer;
std::atomic<bool> quitAsked = false;
std::atomic<int> quitCode = 0;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
           return p == (t >= 'A' && t <= 'Z' ? static_cast<char>(t - 'A' + 'a') : t);
         });
}

bool IsControl(char c) {
  auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7f;
}

// An http or https link with something after the scheme and no space or control byte.
bool IsWebLink(std::string_view url) {
  std::string_view rest;
  if (StartsWithNoCase(url, "https://"))
    rest = url.substr(8);
  else if (StartsWithNoCase(url, "http://"))
    rest = url.substr(7);
  else
    return false;
  return !rest.empty() && std::none_of(url.begin(), url.end(), [](char c) { return c == ' ' || IsControl(c); });
}

// The link as a log may show it: control bytes, which could forge log lines, become '?'.
std::string Printable(std::string_view url) {
  std::string shown(url.substr(0, 256));
  std::replace_if(shown.begin(), shown.end(), [](char c) { return IsControl(c); }, '?');
  return shown;
}

// Starts xdg-open with the link as its one argument, no shell between, and
// reaps it on a small thread so it never lingers as a zombie.
bool LaunchDefaultHandler(const std::string& url) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);  // keep our sockets and files to ourselves
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  int failure = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failure != 0) {
    Log::Warning("OpenURL: cannot start xdg-open: {}", std::error_code(failure, std::generic_category()).message());
    return false;
  }
  try {
    std::thread([child] {
      while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error& e) {
    Log::Warning("OpenURL: xdg-open started but cannot be reaped: {}", e.what());
  }
  return true;
}

Application::UrlLauncher& Launcher() {
  static Application::UrlLauncher launcher = LaunchDefaultHandler;
  return launcher;
}

}  // namespace

RuntimePlatform Application::platform() { return currentPlatform; }
void Application::platform(RuntimePlatform value) { currentPlatform = value; }

bool Application::isMobilePlatform() {
  return currentPlatform == RuntimePlatform::Android || currentPlatform == RuntimePlatform::IPhonePlayer;
}

std::string_view Application::version() { return KV_VERSION; }

void Application::Quit(int exitCode) {
  quitCode = exitCode;
  quitAsked = true;
}
bool Application::quitRequested() { return quitAsked; }
int Application::exitCode() { return quitCode; }

bool Application::OpenURL(std::string_view url) {
  if (!IsWebLink(url)) {
    Log::Warning("OpenURL: refused \"{}\": only http and https links without spaces are opened", Printable(url));
    return false;
  }
  return Launcher()(std::string(url));
}

void Application::urlLauncher(UrlLauncher launcher) {
  Launcher() = launcher ? std::move(launcher) : UrlLauncher(LaunchDefaultHandler);
}

}  // namespace engine
