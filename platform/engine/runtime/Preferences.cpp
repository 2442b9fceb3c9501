#include "engine/runtime/Preferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "engine/runtime/Log.h"
#include "engine/runtime/UserFolders.h"

namespace engine {
namespace {

using Json = nlohmann::json;

std::string ErrnoText() { return std::error_code(errno, std::generic_category()).message(); }

// An unset or empty variable counts as absent.
const char* Environment(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    written += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) { Load(); }

std::filesystem::path Preferences::DefaultPath() {
  if (const char* path = Environment("KORVANTH_PREFERENCES")) return path;
  return UserFolders::Config() / "preferences.json";
}

std::optional<std::string> Preferences::ReadValues(const std::string& text, Values& values) {
  Json document = Json::parse(text, nullptr, false);
  if (document.is_discarded()) return "not JSON";
  if (!document.is_object()) return "not a JSON object";
  for (const auto& [key, value] : document.items()) {
    if (value.is_string()) {
      values.insert_or_assign(key, value.get<std::string>());
    } else if (value.is_number_float()) {
      double number = value.get<double>();
      if (!std::isfinite(number) || std::fabs(number) > FLT_MAX) return "\"" + key + "\" is outside the float range";
      values.insert_or_assign(key, static_cast<float>(number));
    } else if (value.is_number_unsigned()) {
      if (value.get<std::uint64_t>() > INT32_MAX) return "\"" + key + "\" is outside the int range";
      values.insert_or_assign(key, static_cast<std::int32_t>(value.get<std::uint64_t>()));
    } else if (value.is_number_integer()) {
      std::int64_t number = value.get<std::int64_t>();
      if (number < INT32_MIN || number > INT32_MAX) return "\"" + key + "\" is outside the int range";
      values.insert_or_assign(key, static_cast<std::int32_t>(number));
    } else {
      return "\"" + key + "\" is not a number or a text";
    }
  }
  return std::nullopt;
}

void Preferences::Load() {
  std::error_code error;
  std::filesystem::file_status status = std::filesystem::status(file_, error);
  if (status.type() == std::filesystem::file_type::not_found) return;
  if (error || status.type() != std::filesystem::file_type::regular) {
    Log::Error("preferences: \"{}\" is not a readable file; starting with none", file_.string());
    return;
  }
  std::ifstream in(file_, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    Log::Error("preferences: cannot read \"{}\"; starting with none", file_.string());
    return;
  }
  Values loaded;
  std::optional<std::string> problem = ReadValues(text, loaded);
  if (!problem) {
    values_ = std::move(loaded);
    return;
  }
  std::filesystem::path aside = file_;
  aside += ".damaged";
  std::filesystem::rename(file_, aside, error);
  if (error)
    Log::Error("preferences file \"{}\" is damaged ({}) and could not be moved aside: {}; starting with none",
               file_.string(), *problem, error.message());
  else
    Log::Error("preferences file \"{}\" is damaged ({}); moved to \"{}\", starting with none", file_.string(),
               *problem, aside.string());
}

template <typename T>
T Preferences::Get(std::string_view key, T defaultValue) const {
  auto found = values_.find(key);
  if (found == values_.end()) return defaultValue;
  const T* value = std::get_if<T>(&found->second);
  return value ? *value : defaultValue;
}

std::int32_t Preferences::GetInt(std::string_view key, std::int32_t defaultValue) const {
  return Get(key, defaultValue);
}
float Preferences::GetFloat(std::string_view key, float defaultValue) const { return Get(key, defaultValue); }
std::string Preferences::GetString(std::string_view key, const std::string& defaultValue) const {
  return Get(key, defaultValue);
}

void Preferences::SetInt(std::string_view key, std::int32_t value) { values_.insert_or_assign(std::string(key), value); }

void Preferences::SetFloat(std::string_view key, float value) {
  if (!std::isfinite(value)) {
    Log::Warning("preferences: \"{}\" cannot hold the float {}; kept its old value", key, value);
    return;
  }
  values_.insert_or_assign(std::string(key), value);
}

void Preferences::SetString(std::string_view key, std::string value) {
  values_.insert_or_assign(std::string(key), std::move(value));
}

bool Preferences::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Preferences::DeleteKey(std::string_view key) {
  if (auto found = values_.find(key); found != values_.end()) values_.erase(found);
}

void Preferences::DeleteAll() { values_.clear(); }

bool Preferences::Save() const {
  Json document = Json::object();
  for (const auto& entry : values_) std::visit([&](const auto& v) { document[entry.first] = v; }, entry.second);
  // Bytes that are not UTF-8 cannot be written as JSON text; they are stored as U+FFFD.
  std::string text = document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";

  std::filesystem::path folder = file_.has_parent_path() ? file_.parent_path() : std::filesystem::path(".");
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    Log::Error("preferences: cannot create the folder \"{}\": {}", folder.string(), error.message());
    return false;
  }
  // The temporary file lies beside the target, so the rename cannot cross file systems.
  std::string temporary = file_.string() + ".XXXXXX";
  int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    Log::Error("preferences: cannot create a temporary file beside \"{}\": {}", file_.string(), ErrnoText());
    return false;
  }
  bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
  std::string reason = written ? std::string() : ErrnoText();
  if (::close(fd) != 0 && written) {
    written = false;
    reason = ErrnoText();
  }
  if (written && ::rename(temporary.c_str(), file_.c_str()) != 0) {
    written = false;
    reason = ErrnoText();
  }
  if (!written) {
    ::unlink(temporary.c_str());
    Log::Error("preferences: cannot write \"{}\": {}", file_.string(), reason);
    return false;
  }
  // Makes the rename itself durable.
  if (int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); folderFd >= 0) {
    ::fsync(folderFd);
    ::close(folderFd);
  }
  return true;
}

}  // namespace engine
