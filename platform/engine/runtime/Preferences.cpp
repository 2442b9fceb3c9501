/*
 * Holds typed values in memory and carries only this run's changes to the JSON file. Gets and sets
 * work on values_; what a set or deletion alters is also noted in changes_, while deletedAll_
 * stands for dropping everything the file held before them. Save reads the file afresh, applies
 * deletedAll_ and then changes_, writes the result through SafeFile and takes it over as values_.
 * A file that could not be read at construction leaves readable_ false, and Save then refuses to
 * write changes. No lock guards this state.
 */
#include "engine/runtime/Preferences.h"

#include <sys/stat.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "engine/runtime/Log.h"
#include "engine/runtime/SafeFile.h"
#include "engine/runtime/UserFolders.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// An unset or empty variable counts as absent.
const char* Environment(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

}  // namespace

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
  SafeFile::RemoveLeftovers(file_);
  std::optional<Values> stored = ReadFile();
  readable_ = stored.has_value();
  if (stored) values_ = std::move(*stored);
}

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
      // 1e39 is a finite double but above FLT_MAX, about 3.4e38; one such entry makes the whole
      // text refused.
      if (!std::isfinite(number) || std::fabs(number) > FLT_MAX) return "\"" + key + "\" is outside the float range";
      values.insert_or_assign(key, static_cast<float>(number));
    } else if (value.is_number_unsigned()) {
      // The parser stores non-negative integers as unsigned, and is_number_integer is true for
      // them too, so this test comes first. 2147483647 is taken, 2147483648 refused.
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

// Any set returned, even an empty one, lets Save go on to write the file; none means that
// something which could not be read or moved still lies there and must stay.
std::optional<Preferences::Values> Preferences::ReadFile() const {
  SafeFile::Contents contents = SafeFile::Read(file_);
  if (contents.state == SafeFile::Contents::State::Missing) return Values{};
  if (contents.state == SafeFile::Contents::State::Unreadable) {
    Log::Error("preferences: cannot read \"{}\" ({}); it is not written over", file_.string(), contents.problem);
    return std::nullopt;
  }
  Values values;
  std::optional<std::string> problem = ReadValues(contents.text, values);
  if (!problem) return values;
  std::string notMoved;
  if (std::optional<std::filesystem::path> aside = SafeFile::MoveAside(file_, notMoved)) {
    Log::Error("preferences file \"{}\" is damaged ({}); kept as \"{}\", starting with none", file_.string(),
               *problem, aside->string());
    return Values{};
  }
  Log::Error("preferences file \"{}\" is damaged ({}) and could not be kept aside: {}; it is not written over",
             file_.string(), *problem, notMoved);
  return std::nullopt;
}

template <typename T>
T Preferences::Get(std::string_view key, T defaultValue) const {
  auto found = values_.find(key);
  if (found == values_.end()) return defaultValue;
  // get_if gives null for another kind: after SetInt of 3, GetFloat returns its default, not 3.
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

void Preferences::Set(std::string_view key, Value value) {
  auto found = values_.find(key);
  // Variants are equal only when kind and value both match: setting int 1 over float 1 is a
  // change, while repeating a value adds nothing for Save to write.
  if (found != values_.end() && found->second == value) return;
  changes_.insert_or_assign(std::string(key), value);
  values_.insert_or_assign(std::string(key), std::move(value));
}

void Preferences::SetInt(std::string_view key, std::int32_t value) { Set(key, value); }

void Preferences::SetFloat(std::string_view key, float value) {
  // JSON has no NaN or infinity: they would be dumped as null, which ReadValues refuses, and the
  // whole file would then count as damaged.
  if (!std::isfinite(value)) {
    Log::Warning("preferences: \"{}\" cannot hold the float {}; kept its old value", key, value);
    return;
  }
  Set(key, value);
}

void Preferences::SetString(std::string_view key, std::string value) { Set(key, std::move(value)); }

bool Preferences::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Preferences::DeleteKey(std::string_view key) {
  auto found = values_.find(key);
  if (found == values_.end()) return;
  values_.erase(found);
  // The empty entry makes Save erase the key from the file as well.
  changes_.insert_or_assign(std::string(key), std::nullopt);
}

void Preferences::DeleteAll() {
  values_.clear();
  // Earlier changes are moot once all entries go; keys set after this are noted anew and survive
  // the clearing in Save.
  changes_.clear();
  deletedAll_ = true;
}

bool Preferences::Save() {
  if (changes_.empty() && !deletedAll_) return true;
  if (!readable_) {
    Log::Error("preferences: \"{}\" could not be read at start; this run's changes are not written over it",
               file_.string());
    return false;
  }
  std::filesystem::path folder = file_.has_parent_path() ? file_.parent_path() : std::filesystem::path(".");
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    Log::Error("preferences: cannot create the folder \"{}\": {}", folder.string(), error.message());
    return false;
  }
  // Another run may have saved its own changes meanwhile: they stay.
  std::optional<Values> stored = ReadFile();
  if (!stored) return false;
  // Clearing comes before the changes: after DeleteAll and SetInt of "a", the file ends with "a"
  // alone.
  if (deletedAll_) stored->clear();
  for (const auto& [key, value] : changes_) {
    if (value) stored->insert_or_assign(key, *value);
    else if (auto found = stored->find(key); found != stored->end()) stored->erase(found);
  }
  // Starting from an object, a store without entries is written as an empty object and not as
  // null, which ReadValues would refuse.
  Json document = Json::object();
  // A float of 3 is dumped as 3.0, so it is read back as a float.
  for (const auto& entry : *stored) std::visit([&](const auto& v) { document[entry.first] = v; }, entry.second);
  // Bytes that are not UTF-8 cannot be written as JSON text; they are stored as U+FFFD.
  std::string text = document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  std::string problem;
  if (!SafeFile::Write(file_, text, S_IRUSR | S_IWUSR, problem)) {
    Log::Error("preferences: cannot write \"{}\": {}", file_.string(), problem);
    return false;
  }
  // Reached only after a successful write: a failed Save keeps changes_ and deletedAll_ for the
  // next try.
  values_ = std::move(*stored);
  changes_.clear();
  deletedAll_ = false;
  return true;
}

}  // namespace engine
