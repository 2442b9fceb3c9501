#include "engine/runtime/Preferences.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <locale>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/runtime/Log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// A fresh folder per test, removed afterwards.
class PreferencesTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kv-preferences-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    file = folder / "preferences.json";
  }
  void TearDown() override { fs::remove_all(folder); }

  static void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder;
  fs::path file;
};

const std::string kKeys[] = {
    "LastServer", "Kaelen_skillbar2_0", "a/b", "..", "../../etc/passwd", "", "key with \"quotes\" and \\",
    "Größe 日本語 🐉",
};

TEST_F(PreferencesTest, EveryKindRoundTripsThroughTheFileUnderAnyKey) {
  const std::int32_t ints[] = {0, -1, INT32_MIN, INT32_MAX};
  const float floats[] = {0.1f, -0.0f, 1.0f, FLT_MAX, -FLT_MIN, std::numeric_limits<float>::denorm_min(), 16777217.0f};
  const std::string strings[] = {"", "EU-1", "line\nbreak\ttab \"quoted\" \\", "Größe 日本語 🐉"};
  {
    Preferences store(file);
    for (const std::string& key : kKeys) {
      for (std::int32_t v : ints) store.SetInt(key + "#int" + std::to_string(v), v);
      for (float v : floats) store.SetFloat(key + "#float" + std::to_string(std::bit_cast<std::uint32_t>(v)), v);
      for (std::size_t i = 0; i < std::size(strings); ++i) store.SetString(key + "#string" + std::to_string(i), strings[i]);
    }
    ASSERT_TRUE(store.Save());
  }
  Preferences reloaded(file);
  for (const std::string& key : kKeys) {
    for (std::int32_t v : ints) EXPECT_EQ(reloaded.GetInt(key + "#int" + std::to_string(v), 42), v) << key;
    for (float v : floats) {
      std::uint32_t bits = std::bit_cast<std::uint32_t>(v);
      EXPECT_EQ(std::bit_cast<std::uint32_t>(reloaded.GetFloat(key + "#float" + std::to_string(bits), 42)), bits)
          << key << " " << v;
    }
    for (std::size_t i = 0; i < std::size(strings); ++i)
      EXPECT_EQ(reloaded.GetString(key + "#string" + std::to_string(i), "default"), strings[i]) << key;
  }
  // Keys never become paths: the folder holds the one file.
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"preferences.json"});
}

TEST_F(PreferencesTest, AKeyReadAsAnotherKindGivesTheDefaultBeforeAndAfterSaving) {
  Preferences store(file);
  store.SetInt("int", 1);
  store.SetFloat("float", 2.5f);
  store.SetFloat("whole float", 3.0f);
  store.SetString("string", "4");
  ASSERT_TRUE(store.Save());
  const Preferences reloaded(file);
  for (const Preferences* p : {static_cast<const Preferences*>(&store), &reloaded}) {
    EXPECT_EQ(p->GetFloat("int", -7), -7);
    EXPECT_EQ(p->GetString("int", "d"), "d");
    EXPECT_EQ(p->GetInt("float", -7), -7);
    EXPECT_EQ(p->GetInt("whole float", -7), -7);
    EXPECT_EQ(p->GetFloat("whole float", -7), 3.0f);
    EXPECT_EQ(p->GetInt("string", -7), -7);
    EXPECT_EQ(p->GetString("missing", "d"), "d");
    EXPECT_EQ(p->GetInt("missing"), 0);
    EXPECT_TRUE(p->HasKey("int"));
  }
  // Setting another kind replaces the key's kind.
  store.SetString("int", "now text");
  EXPECT_EQ(store.GetInt("int", -7), -7);
  EXPECT_EQ(store.GetString("int"), "now text");
}

TEST_F(PreferencesTest, DeletedKeysStayDeletedAfterSaving) {
  Preferences store(file);
  store.SetInt("keep", 1);
  store.SetInt("drop", 2);
  store.DeleteKey("drop");
  store.DeleteKey("never there");
  ASSERT_TRUE(store.Save());
  Preferences reloaded(file);
  EXPECT_TRUE(reloaded.HasKey("keep"));
  EXPECT_FALSE(reloaded.HasKey("drop"));
  reloaded.DeleteAll();
  ASSERT_TRUE(reloaded.Save());
  EXPECT_FALSE(Preferences(file).HasKey("keep"));
}

TEST_F(PreferencesTest, SaveCreatesTheFolderAndLeavesNoTemporaryFile) {
  file = folder / "config" / "korvanth" / "preferences.json";
  Preferences store(file);
  store.SetString("LastServer", "EU-1");
  ASSERT_TRUE(store.Save());
  store.SetString("LastServer", "US-2");
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(Preferences(file).GetString("LastServer"), "US-2");
  std::vector<std::string> entries;
  for (const auto& entry : fs::directory_iterator(file.parent_path())) entries.push_back(entry.path().filename().string());
  EXPECT_EQ(entries, std::vector<std::string>{"preferences.json"});
}

TEST_F(PreferencesTest, ANonFiniteFloatIsRefusedAndTheOldValueKept) {
  Preferences store(file);
  store.SetFloat("volume", 0.5f);
  LogCapture capture;
  store.SetFloat("volume", std::numeric_limits<float>::quiet_NaN());
  store.SetFloat("volume", std::numeric_limits<float>::infinity());
  EXPECT_EQ(capture.Count(LogLevel::Warning, "volume"), 2u);
  EXPECT_EQ(store.GetFloat("volume"), 0.5f);
}

TEST_F(PreferencesTest, WritesTheSameFileUnderACommaDecimalLocale) {
  struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
  };
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  Preferences store(file);
  store.SetFloat("scale", 1.25f);
  bool saved = store.Save();
  std::string text = Read(file);
  float reloaded = Preferences(file).GetFloat("scale");
  std::locale::global(previous);
  ASSERT_TRUE(saved);
  EXPECT_NE(text.find("1.25"), std::string::npos) << text;
  EXPECT_EQ(reloaded, 1.25f);
}

TEST_F(PreferencesTest, ADamagedFileIsLoggedMovedAsideAndTheStoreStartsEmpty) {
  const std::string damaged[] = {
      "",
      "{\"Sound\": 1",
      "not json at all",
      "[1, 2, 3]",
      "\"text\"",
      "{\"Sound\": true}",
      "{\"Sound\": null}",
      "{\"Sound\": [1]}",
      "{\"Sound\": {\"int\": 1}}",
      "{\"Sound\": 2147483648}",
      "{\"Sound\": -2147483649}",
      "{\"Sound\": 1e300}",
      "{\"Sound\": \"\xff\xfe\"}",
  };
  for (const std::string& text : damaged) {
    Write(file, text);
    LogCapture capture;
    Preferences store(file);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, file.string())) << text;
    EXPECT_FALSE(store.HasKey("Sound")) << text;
    EXPECT_EQ(store.GetInt("Sound", 1), 1);
    EXPECT_FALSE(fs::exists(file)) << text;
    EXPECT_EQ(Read(fs::path(file.string() + ".damaged")), text);
    // The store works on from nothing.
    store.SetInt("Sound", 0);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(Preferences(file).GetInt("Sound", 1), 0);
    fs::remove(file);
  }
}

TEST_F(PreferencesTest, AMissingFileIsAnEmptyStoreWithoutComplaint) {
  LogCapture capture;
  Preferences store(file);
  EXPECT_FALSE(store.HasKey("Sound"));
  EXPECT_TRUE(capture.lines().empty());
}

TEST_F(PreferencesTest, SaveReportsAFolderThatCannotBeMade) {
  Write(folder / "plain-file", "x");
  file = folder / "plain-file" / "preferences.json";
  Preferences store(file);
  store.SetInt("Sound", 0);
  LogCapture capture;
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(capture.Contains(LogLevel::Error, (folder / "plain-file").string()));
}

TEST_F(PreferencesTest, SaveReportsAFailedRenameAndRemovesItsTemporaryFile) {
  fs::create_directories(file / "occupied");  // a folder that cannot be replaced by a file
  Preferences store(file);
  store.SetInt("Sound", 0);
  LogCapture capture;
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(capture.Contains(LogLevel::Error, file.string()));
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"preferences.json"});
  EXPECT_TRUE(fs::is_directory(file / "occupied"));
}

// Sets or clears the three variables for one test and restores them afterwards.
class PreferencesDefaultPath : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kNames) {
      const char* value = getenv(name);
      saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    for (std::size_t i = 0; i < std::size(kNames); ++i) Set(kNames[i], saved[i]);
  }
  static void Set(const char* name, const std::optional<std::string>& value) {
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }

  static constexpr const char* kNames[] = {"KORVANTH_PREFERENCES", "XDG_CONFIG_HOME", "HOME"};
  std::vector<std::optional<std::string>> saved;
};

TEST_F(PreferencesDefaultPath, FollowsTheOverrideThenXdgThenHome) {
  struct Case {
    std::optional<std::string> override, xdg, home;
    std::string expected;
  };
  const Case cases[] = {
      {"/data/p.json", "/xdg", "/home/u", "/data/p.json"},
      {std::nullopt, "/xdg", "/home/u", "/xdg/korvanth/preferences.json"},
      {"", "/xdg", "/home/u", "/xdg/korvanth/preferences.json"},
      {std::nullopt, std::nullopt, "/home/u", "/home/u/.config/korvanth/preferences.json"},
      {std::nullopt, "", "/home/u", "/home/u/.config/korvanth/preferences.json"},
      {std::nullopt, "relative/xdg", "/home/u", "/home/u/.config/korvanth/preferences.json"},
  };
  for (const Case& c : cases) {
    Set("KORVANTH_PREFERENCES", c.override);
    Set("XDG_CONFIG_HOME", c.xdg);
    Set("HOME", c.home);
    EXPECT_EQ(Preferences::DefaultPath(), fs::path(c.expected)) << c.expected;
  }
}

}  // namespace
}  // namespace engine
