#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// Stored key-value preferences, kept in one JSON file.
//
// Each key keeps the kind it was last set with: reading it as another kind gives
// the default (an int is not a float, and a float is not an int). Any text is a
// valid key; keys never become file names. The file is read once at construction
// and written only by Save, atomically. A damaged file is logged, moved aside to
// its name plus ".damaged", and the store starts empty.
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

  // Writes the file (creating its folder); false, with the reason logged, on failure.
  bool Save() const;

 private:
  using Value = std::variant<std::int32_t, float, std::string>;
  using Values = std::map<std::string, Value, std::less<>>;

  template <typename T>
  T Get(std::string_view key, T defaultValue) const;
  void Load();
  // The reason the text cannot be taken, or nothing when every entry was read.
  static std::optional<std::string> ReadValues(const std::string& text, Values& values);

  std::filesystem::path file_;
  Values values_;
};

}  // namespace engine
