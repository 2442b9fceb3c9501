/*
 * Checks a key-value store of ints, floats and strings that is kept in one JSON file. A store
 * reads the file when it is constructed, changes stay in memory until Save, and Save merges them
 * into the file as it is by then. Most tests therefore save from one store and look at the result
 * through a second one on the same path. The rest covers damaged, unreadable and missing files,
 * leftovers of interrupted saves, and the choice of the default path from the environment.
 */
#include "engine/runtime/Preferences.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <chrono>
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
#include "tests/support/TempFolder.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// A fresh folder per test, removed afterwards.
class PreferencesTest : public testing::Test {
 protected:

  // The stream is a temporary and closes at the end of the statement, so the text is in the file
  // before the next line of a test runs.
  static void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Sorted, because a directory iterator gives its entries in no fixed order.
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  test::TempFolder temp;
  // Refers into temp, and file is built from it in turn, so these three members must stay in this
  // order.
  const fs::path& folder = temp.path();
  fs::path file = folder / "preferences.json";
};

// Keys that would do damage if they were used as file names or written into the JSON without
// escaping, the empty key among them.
const std::string kKeys[] = {
    "LastServer", "Kaelen_skillbar2_0", "a/b", "..", "../../etc/passwd", "", "key with \"quotes\" and \\",
    "Größe 日本語 🐉",
};

TEST_F(PreferencesTest, EveryKindRoundTripsThroughTheFileUnderAnyKey) {
  const std::int32_t ints[] = {0, -1, INT32_MIN, INT32_MAX};
  // Values at the edges of the format: the signed zero, the largest and the smallest normal number
  // and the smallest denormal. 16777217 is 2^24 + 1, which a float cannot hold, so the stored
  // value is already 16777216.
  const float floats[] = {0.1f, -0.0f, 1.0f, FLT_MAX, -FLT_MIN, std::numeric_limits<float>::denorm_min(), 16777217.0f};
  const std::string strings[] = {"", "EU-1", "line\nbreak\ttab \"quoted\" \\", "Größe 日本語 🐉"};
  {
    // This store lives in a block of its own, so the checks below rest on what Save put into the
    // file.
    Preferences store(file);
    for (const std::string& key : kKeys) {
      for (std::int32_t v : ints) store.SetInt(key + "#int" + std::to_string(v), v);
      // The key carries the float's bits, not its decimal text, because to_string gives
      // "-0.000000" for both -0.0f and -FLT_MIN and the two would share a key.
      for (float v : floats) store.SetFloat(key + "#float" + std::to_string(std::bit_cast<std::uint32_t>(v)), v);
      for (std::size_t i = 0; i < std::size(strings); ++i) store.SetString(key + "#string" + std::to_string(i), strings[i]);
    }
    ASSERT_TRUE(store.Save());
  }
  Preferences reloaded(file);
  for (const std::string& key : kKeys) {
    // The default 42 is none of the stored values, so a lost key cannot pass for a good one.
    for (std::int32_t v : ints) EXPECT_EQ(reloaded.GetInt(key + "#int" + std::to_string(v), 42), v) << key;
    for (float v : floats) {
      std::uint32_t bits = std::bit_cast<std::uint32_t>(v);
      // Compares bits, since -0.0f == 0.0f holds and would hide a lost sign.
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
  // Runs the same checks on the store that was written and on the one read back, so the kind of a
  // value must survive the file.
  for (const Preferences* p : {static_cast<const Preferences*>(&store), &reloaded}) {
    EXPECT_EQ(p->GetFloat("int", -7), -7);
    EXPECT_EQ(p->GetString("int", "d"), "d");
    EXPECT_EQ(p->GetInt("float", -7), -7);
    // A float of 3.0 must be written so that it is read back as a float, not as the int 3.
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
  // Deleting a key that does not exist is allowed and does nothing.
  store.DeleteKey("never there");
  ASSERT_TRUE(store.Save());
  Preferences reloaded(file);
  EXPECT_TRUE(reloaded.HasKey("keep"));
  EXPECT_FALSE(reloaded.HasKey("drop"));
  // The keys go from the file with the Save that follows, not with this call.
  reloaded.DeleteAll();
  ASSERT_TRUE(reloaded.Save());
  EXPECT_FALSE(Preferences(file).HasKey("keep"));
}

TEST_F(PreferencesTest, SaveCreatesTheFolderAndLeavesNoTemporaryFile) {
  // Neither folder exists yet, so the first Save has to make both. The second one replaces a file
  // that is already there.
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
  // JSON has no number for NaN or infinity, so such a value could not be saved. Each refusal logs
  // one warning that names the key.
  store.SetFloat("volume", std::numeric_limits<float>::quiet_NaN());
  store.SetFloat("volume", std::numeric_limits<float>::infinity());
  EXPECT_EQ(capture.Count(LogLevel::Warning, "volume"), 2u);
  EXPECT_EQ(store.GetFloat("volume"), 0.5f);
}

TEST_F(PreferencesTest, WritesTheSameFileUnderACommaDecimalLocale) {
  struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
  };
  // The locale owns the facet and deletes it, so there is no delete here.
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  Preferences store(file);
  store.SetFloat("scale", 1.25f);
  bool saved = store.Save();
  std::string text = Read(file);
  float reloaded = Preferences(file).GetFloat("scale");
  // The results are collected first and the locale is put back before the first ASSERT, which
  // could otherwise leave the test with the comma still in force for later tests.
  std::locale::global(previous);
  ASSERT_TRUE(saved);
  EXPECT_NE(text.find("1.25"), std::string::npos) << text;
  EXPECT_EQ(reloaded, 1.25f);
}

TEST_F(PreferencesTest, EveryDamagedFileIsLoggedAndKeptAsideAndTheStoreStartsEmpty) {
  // Some entries are broken JSON, others are valid JSON that is no flat set of ints, floats and
  // strings. The numbers lie just outside their range: 2147483648 is INT32_MAX + 1, and 1e300 is
  // too large for a float. The last entry is not valid UTF-8.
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
  // Each round damages the same path again, and the copies are numbered on from 1: round 0 leaves
  // ".damaged.1" and round 12 leaves ".damaged.13".
  for (std::size_t n = 0; n < std::size(damaged); ++n) {
    const std::string& text = damaged[n];
    Write(file, text);
    LogCapture capture;
    Preferences store(file);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, file.string())) << text;
    EXPECT_FALSE(store.HasKey("Sound")) << text;
    EXPECT_EQ(store.GetInt("Sound", 1), 1);
    // The damaged file has been moved away, so the Save below cannot overwrite it.
    EXPECT_FALSE(fs::exists(file)) << text;
    // The store works on from nothing.
    store.SetInt("Sound", 0);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(Preferences(file).GetInt("Sound", 1), 0);
    fs::remove(file);
  }
  // Every damaged copy is kept, under a number of its own.
  for (std::size_t n = 0; n < std::size(damaged); ++n)
    EXPECT_EQ(Read(fs::path(file.string() + ".damaged." + std::to_string(n + 1))), damaged[n]);
}

// As root, a file of mode 000 can be read; a folder or a pipe in its place cannot.
TEST_F(PreferencesTest, AFileThatCannotBeReadIsNeverWrittenOver) {
  enum class Kind { Folder, Pipe, NoPermission };
  for (Kind kind : {Kind::Folder, Kind::Pipe, Kind::NoPermission}) {
    SCOPED_TRACE(static_cast<int>(kind));
    if (kind == Kind::NoPermission && geteuid() == 0) continue;
    // Clears what the round before left. The folder is not empty, so a plain remove would fail on
    // it.
    fs::remove_all(file);
    if (kind == Kind::Folder) fs::create_directories(file / "inside");
    if (kind == Kind::Pipe) {
      // Opening a pipe to read normally blocks until a writer comes, and none does here. The store
      // has to refuse it without waiting.
      ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    }
    if (kind == Kind::NoPermission) {
      Write(file, "{\"Sound\": 1}");
      fs::permissions(file, fs::perms::none);
    }
    LogCapture capture;
    Preferences store(file);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "cannot read \"" + file.string()));
    EXPECT_FALSE(store.HasKey("Sound"));
    store.SetInt("Sound", 0);
    // The store does not know what the file holds, so saving would destroy it; Save fails and
    // leaves the path as it is.
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "could not be read at start"));
    EXPECT_EQ(fs::is_directory(file), kind == Kind::Folder);
    EXPECT_EQ(fs::is_fifo(file), kind == Kind::Pipe);
    if (kind == Kind::NoPermission) {
      // Read permission is given back so that the test itself can look at the contents.
      fs::permissions(file, fs::perms::owner_read);
      EXPECT_EQ(Read(file), "{\"Sound\": 1}");
    }
    // There is neither a temporary file nor a damaged copy: an unreadable file is left in place,
    // unlike a damaged one.
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"preferences.json"});
  }
}

// Two runs on one file, as a client run and a server run are: each writes only
// what it changed, over what the other wrote.
TEST_F(PreferencesTest, ARunWritesOnlyWhatItChangedOverTheFileAsItIsNow) {
  Write(file, R"({"kept": 1, "mine": 1, "theirs": 1, "gone": 1})");
  // All three stores load the same four keys before any of them saves, so each holds old values
  // for what the others change.
  Preferences idle(file);
  Preferences mine(file);
  Preferences theirs(file);
  mine.SetInt("mine", 2);
  mine.DeleteKey("gone");
  mine.SetInt("kept", 1);  // the value it had: no change
  theirs.SetInt("theirs", 3);
  theirs.SetString("new", "x");
  ASSERT_TRUE(theirs.Save());
  // Saves second, onto a file that already has theirs = 3 and the new key. It may touch "mine" and
  // "gone" but must not put its old theirs = 1 back.
  ASSERT_TRUE(mine.Save());
  // Idle still holds the old values, so writing them would undo both saves before it.
  ASSERT_TRUE(idle.Save());  // changed nothing, writes nothing
  Preferences reloaded(file);
  EXPECT_EQ(reloaded.GetInt("kept"), 1);
  EXPECT_EQ(reloaded.GetInt("mine"), 2);
  EXPECT_EQ(reloaded.GetInt("theirs"), 3);
  EXPECT_EQ(reloaded.GetString("new"), "x");
  EXPECT_FALSE(reloaded.HasKey("gone"));
  // After saving, a store holds the file as written, the other run's keys too.
  EXPECT_EQ(mine.GetString("new"), "x");

  // Deleting all takes every key, the other run's too; what is set afterwards stays.
  mine.DeleteAll();
  mine.SetInt("after", 4);
  theirs.SetInt("late", 5);
  // Saved before mine, so "late" is in the file when the DeleteAll of mine is carried out there.
  // It goes with the rest, and "after", set later than the DeleteAll, is what stays.
  ASSERT_TRUE(theirs.Save());
  ASSERT_TRUE(mine.Save());
  Preferences cleared(file);
  EXPECT_EQ(cleared.GetInt("after"), 4);
  EXPECT_FALSE(cleared.HasKey("late"));
  EXPECT_FALSE(cleared.HasKey("kept"));
}

TEST_F(PreferencesTest, AStoreThatChangedNothingMakesNoFile) {
  Preferences store(file);
  // Deleting a missing key does not count as a change, so Save succeeds without creating a file.
  store.DeleteKey("never there");
  ASSERT_TRUE(store.Save());
  EXPECT_TRUE(FolderEntries().empty());
}

TEST_F(PreferencesTest, ATemporaryFileLeftByAnInterruptedSaveIsRemovedAtStart) {
  // Age tells a leftover from a save that another run is still making, so the files below are
  // dated back an hour.
  const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const char* name : {"preferences.json.Ab12Cd", "preferences.json.Zz99Yy", "preferences.json.bak"}) {
    Write(folder / name, "{");
    fs::last_write_time(folder / name, hourAgo);
  }
  Write(folder / "preferences.json.Yy88Xx", "{");  // a save under way in another run
  Write(file, R"({"Sound": 1})");
  Preferences store(file);
  EXPECT_EQ(store.GetInt("Sound"), 1);
  // The two old temporary files are gone. The ".bak" file is just as old but does not have the
  // form of a temporary name, and "Yy88Xx" is too recent, so both stay.
  EXPECT_EQ(FolderEntries(),
            (std::vector<std::string>{"preferences.json", "preferences.json.Yy88Xx", "preferences.json.bak"}));
}

TEST_F(PreferencesTest, AMissingFileIsAnEmptyStoreWithoutComplaint) {
  LogCapture capture;
  Preferences store(file);
  EXPECT_FALSE(store.HasKey("Sound"));
  // A missing file is the normal state of a first run, so nothing may be logged, not even at a low
  // level.
  EXPECT_TRUE(capture.lines().empty());
}

TEST_F(PreferencesTest, SaveReportsAFolderThatCannotBeMade) {
  Write(folder / "plain-file", "x");
  // A plain file stands where the parent folder would have to be, so making the folder fails even
  // for root.
  file = folder / "plain-file" / "preferences.json";
  Preferences store(file);
  store.SetInt("Sound", 0);
  // Starts after the store is constructed, so the error found below comes from Save.
  LogCapture capture;
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(capture.Contains(LogLevel::Error, (folder / "plain-file").string()));
}

// Sets or clears the three variables for one test and restores them afterwards.
class PreferencesDefaultPath : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kNames) {
      const char* value = getenv(name);
      // Keeps an unset variable apart from an empty one, so that TearDown restores exactly what
      // was there. The value is copied because a later setenv may invalidate the pointer from
      // getenv.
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

  // saved is filled in this order, and TearDown pairs the two by index.
  static constexpr const char* kNames[] = {"KORVANTH_PREFERENCES", "XDG_CONFIG_HOME", "HOME"};
  std::vector<std::optional<std::string>> saved;
};

TEST_F(PreferencesDefaultPath, FollowsTheOverrideThenXdgThenHome) {
  struct Case {
    std::optional<std::string> override, xdg, home;
    std::string expected;
  };
  // The override is used as it stands, without a folder added. An empty variable counts as unset,
  // and a relative XDG_CONFIG_HOME is passed over in favour of HOME.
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
