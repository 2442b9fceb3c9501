#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// Stored key-value preferences, kept in one JSON file that several runs may share.
//
// Each key keeps the kind it was last set with: reading it as another kind gives
// the default (an int is not a float, and a float is not an int). Any text is a
// valid key; keys never become file names. The file is read once at construction
// and written only by Save, atomically, and only with what this run changed: the
// keys it set or deleted go over the file as it is then, and the others' changes
// stay. A damaged file is logged, kept aside as "<name>.damaged.<n>" (every one of
// them), and the store starts empty; a file that cannot be read is never written
// over. A temporary file that an interrupted save left is removed at construction.
class Preferences {
 public:
  explicit Preferences(std::filesystem::path file);

  // $KORVANTH_PREFERENCES when set, else korvanth/preferences.json under
  // $XDG_CONFIG_HOME, else under $HOME/.config.
  static std::filesystem::path DefaultPath();

  const std::filesystem::path& path() const { return file_; }

  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  std::string GetString(std::string_view key, const std::string& defaultValue = {}) const;
  void SetInt(std::string_view key, std::int32_t value);
  // A float that is not finite cannot be stored: it is refused with a warning.
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes this run's changes, when there are any, over the file as it is now
  // (creating its folder); the store then holds the file as written. False, with
  // the reason logged, when it cannot; nothing is written then.
  bool Save();

 private:
  using Value = std::variant<std::int32_t, float, std::string>;
  using Values = std::map<std::string, Value, std::less<>>;

  template <typename T>
  T Get(std::string_view key, T defaultValue) const;
  void Set(std::string_view key, Value value);
  // The file's values as they are now; none, logged, when it cannot be read, or is
  // damaged and cannot be kept aside.
  std::optional<Values> ReadFile() const;
  // The reason the text cannot be taken, or nothing when every entry was read.
  static std::optional<std::string> ReadValues(const std::string& text, Values& values);

  std::filesystem::path file_;
  Values values_;
  // What this run changed: a key's new value, or none when it was deleted.
  std::map<std::string, std::optional<Value>, std::less<>> changes_;
  bool deletedAll_ = false;
  bool readable_ = true;
};

}  // namespace engine
