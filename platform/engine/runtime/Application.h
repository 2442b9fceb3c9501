#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class RuntimePlatform {
  LinuxPlayer,
  LinuxServer,
  LinuxEditor,
  WindowsPlayer,
  WindowsEditor,
  OSXPlayer,
  OSXEditor,
  Android,
  IPhonePlayer,
  WebGLPlayer,
};

// Facts about the running program and its requests to the outside.
class Application {
 public:
  // What the program runs as; it chooses at start-up (a client run or a headless run).
  static RuntimePlatform platform();
  static void platform(RuntimePlatform value);
  static bool isMobilePlatform();

  // The build's version.
  static std::string_view version();

  // Asks the main loop to stop with the exit code; the loop polls quitRequested().
  // Safe to call from a signal handler.
  static void Quit(int exitCode = 0);
  static bool quitRequested();
  static int exitCode();

  // Opens an http or https link with the desktop's default handler. Other links are
  // refused with a warning. Returns whether the handler could be started.
  static bool OpenURL(std::string_view url);

  // What OpenURL starts once the link is accepted; tests replace it. Returns
  // whether the handler could be started. An empty function restores the default.
  using UrlLauncher = std::function<bool(const std::string& url)>;
  static void urlLauncher(UrlLauncher launcher);
};

}  // namespace engine
