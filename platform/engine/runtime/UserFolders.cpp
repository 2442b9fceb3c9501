/*
 * Works out the program's config and data folders from environment variables, falling back to
 * paths under the home folder. The paths are only built here, not created or checked for
 * existence.
 */
#include "engine/runtime/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace engine {
namespace {

constexpr const char* kProgramFolder = "korvanth";

// The variable's folder when it names an absolute one.
const char* AbsoluteFolder(const char* variable) {
  const char* value = std::getenv(variable);
  return value && value[0] == '/' ? value : nullptr;
}

}  // namespace

std::filesystem::path UserFolders::Home() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) return user->pw_dir;
  // With neither HOME nor a password entry, the folders become relative to the working directory,
  // such as ./.config/korvanth.
  return ".";
}

std::filesystem::path UserFolders::Config() {
  const char* config = AbsoluteFolder("XDG_CONFIG_HOME");
  return (config ? std::filesystem::path(config) : Home() / ".config") / kProgramFolder;
}

std::filesystem::path UserFolders::Data() {
  const char* data = AbsoluteFolder("XDG_DATA_HOME");
  return (data ? std::filesystem::path(data) : Home() / ".local" / "share") / kProgramFolder;
}

}  // namespace engine
