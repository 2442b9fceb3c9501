/*
 * Reads and replaces whole files through POSIX calls. Write fills a temporary file beside the
 * target, flushes it and renames it over the target, so an interruption leaves at most a stray
 * temporary, which RemoveLeftovers later finds by its name and age. MoveAside keeps a damaged file
 * under a numbered name.
 */
#include "engine/runtime/SafeFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <system_error>

#include "engine/runtime/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ErrnoText() { return std::error_code(errno, std::generic_category()).message(); }

// mkstemp's pattern: the file's name, a dot and six letters or digits.
constexpr std::string_view kTemporarySuffix = ".XXXXXX";

// One write may take only part of the text or be interrupted by a signal, so the loop goes on from
// the byte reached.
bool WriteAll(int fd, std::string_view text) {
  std::size_t written = 0;
  while (written < text.size()) {
    ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    written += static_cast<std::size_t>(n);
  }
  return true;
}

fs::path FolderOf(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

}  // namespace

SafeFile::Contents SafeFile::Read(const fs::path& path) {
  Contents contents;
  // Not blocking on a pipe in the file's place.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    // A folder on the way that is a file: the file cannot be there either.
    if (errno != ENOENT && errno != ENOTDIR) {
      contents.state = Contents::State::Unreadable;
      contents.problem = ErrnoText();
    }
    // Otherwise still Missing, the state that Contents starts with.
    return contents;
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    contents.state = Contents::State::Unreadable;
    contents.problem = S_ISDIR(status.st_mode) ? "it is a folder" : "it is not a plain file";
    ::close(fd);
    return contents;
  }
  contents.mode = status.st_mode & 07777;
  char buffer[16 * 1024];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      contents.state = Contents::State::Unreadable;
      contents.problem = ErrnoText();
      // Text read before the failure is dropped, so that a part is not taken for the whole.
      contents.text.clear();
      break;
    }
    if (n == 0) {
      contents.state = Contents::State::Read;
      break;
    }
    contents.text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return contents;
}

bool SafeFile::Write(const fs::path& path, std::string_view text, mode_t mode, std::string& problem) {
  // The temporary file lies beside the target, so the rename cannot cross file systems.
  std::string temporary = path.string() + std::string(kTemporarySuffix);
  // mkostemp writes the chosen characters over the X's in temporary itself, which is then the name
  // to rename or unlink.
  int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    problem = "cannot create a temporary file beside it: " + ErrnoText();
    return false;
  }
  // mkostemp creates the file with mode 0600, so the wanted mode is set here. The flush comes
  // before the rename: otherwise a crash could leave the new name on data that never reached the
  // disk.
  bool written = ::fchmod(fd, mode) == 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
  problem = written ? std::string() : ErrnoText();
  // Closing can report a write error too; an earlier problem is kept.
  if (::close(fd) != 0 && written) {
    written = false;
    problem = ErrnoText();
  }
  if (written && ::rename(temporary.c_str(), path.c_str()) != 0) {
    written = false;
    problem = ErrnoText();
  }
  if (!written) {
    ::unlink(temporary.c_str());
    return false;
  }
  // Makes the rename itself durable.
  if (int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}

std::optional<fs::path> SafeFile::MoveAside(const fs::path& path, std::string& problem) {
  for (int n = 1; n < 10000; ++n) {
    fs::path aside = path;
    aside += ".damaged." + std::to_string(n);
    // With RENAME_NOREPLACE the check and the move are one step: a taken name fails with EEXIST
    // and the next number is tried.
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
    if (errno != EEXIST) {
      problem = ErrnoText();
      return std::nullopt;
    }
  }
  problem = "every name for a copy is taken";
  return std::nullopt;
}

void SafeFile::RemoveLeftovers(const fs::path& path) {
  const std::string prefix = path.filename().string() + ".";
  const auto oldEnough = fs::file_time_type::clock::now() - std::chrono::minutes(1);
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(FolderOf(path), error)) {
    std::string name = entry.path().filename().string();
    // The suffix is a dot, already in the prefix, and six characters, hence the minus 1. For
    // preferences.json the prefix has 17 characters and a match 23, as in preferences.json.aB3xZ9;
    // preferences.json.damaged.1 has 26 and stays.
    bool temporary = name.size() == prefix.size() + kTemporarySuffix.size() - 1 && name.starts_with(prefix) &&
                     std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                                 [](unsigned char c) { return std::isalnum(c); });
    std::error_code ignored;
    if (!temporary || !entry.is_regular_file(ignored) || entry.last_write_time(ignored) > oldEnough) continue;
    if (fs::remove(entry.path(), ignored)) Log::Info("removed \"{}\", left by a write that did not finish", entry.path().string());
  }
}

}  // namespace engine
