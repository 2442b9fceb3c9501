#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = KV_ROOT_DIR;

// The game's folders in the order of subsystems. A header leans only on its own
// folder, the folders before it and the platform layer beneath them all.
constexpr std::array<std::string_view, 9> kGameFolders = {"core", "player", "connection", "inventory", "world",
                                                          "hud", "economy", "social", "events"};
// Above the game: the program, the stand-in server, the tests and the benchmarks.
constexpr std::array<std::string_view, 4> kTopFolders = {"app", "server", "tests", "bench"};
constexpr int kPlatform = 0;
constexpr int kTop = static_cast<int>(kGameFolders.size()) + 1;

// Records that the player's synchronised state holds by value, which a forward
// declaration cannot give. The list only shrinks: an entry whose include is gone
// fails too.
const std::set<std::pair<std::string, std::string>> kHeldByValue = {
    {"player/Player.h", "social/Guild.h"},
    {"player/Player.h", "social/Party.h"},
};

// Where a file of the repository (a path from the root) stands: the platform
// layer lowest, then the game's folders in order, then what stands above them;
// none outside those folders.
std::optional<int> Level(const fs::path& file) {
  if (file.empty()) return std::nullopt;
  const std::string first = file.begin()->string();
  if (first == "platform") return kPlatform;
  if (auto game = std::ranges::find(kGameFolders, first); game != kGameFolders.end())
    return static_cast<int>(game - kGameFolders.begin()) + 1;
  if (std::ranges::find(kTopFolders, first) != kTopFolders.end()) return kTop;
  return std::nullopt;
}

// The path from the root of what a quoted include names: the platform's
// libraries are included from platform/ ("engine/scene/World.h"), the rest from
// the root, and a bare name from the including file's folder.
fs::path Resolve(const fs::path& from, const std::string& include) {
  static const std::set<fs::path> platformLibraries = [] {
    std::set<fs::path> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(kRoot / "platform"))
      if (entry.is_directory()) names.insert(entry.path().filename());
    return names;
  }();
  const fs::path path(include);
  if (platformLibraries.contains(*path.begin())) return "platform" / path;
  if (Level(path)) return path;
  return (from.parent_path() / path).lexically_normal();
}

bool Allowed(const fs::path& from, const std::string& include) {
  const std::optional<int> own = Level(from);
  const std::optional<int> included = Level(Resolve(from, include));
  return own && included && *included <= *own;
}

struct Include {
  std::string name;
  bool quoted;
};

std::vector<Include> IncludesOf(const fs::path& file) {
  std::vector<Include> found;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    std::string_view rest(line);
    auto skipBlanks = [&rest] {
      while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    };
    skipBlanks();
    if (!rest.starts_with('#')) continue;
    rest.remove_prefix(1);
    skipBlanks();
    if (!rest.starts_with("include")) continue;
    rest.remove_prefix(7);
    skipBlanks();
    if (rest.empty() || (rest.front() != '"' && rest.front() != '<')) continue;
    const char close = rest.front() == '"' ? '"' : '>';
    const std::size_t end = rest.find(close, 1);
    if (end != std::string_view::npos) found.push_back({std::string(rest.substr(1, end - 1)), close == '"'});
  }
  return found;
}

bool IsHeader(const fs::path& file) { return file.extension() == ".h" || file.extension() == ".hpp"; }

// What the program is built from: everything but the tests and the benchmarks.
bool IsProduct(const fs::path& file) { return *file.begin() != "tests" && *file.begin() != "bench"; }

// Every file the rules cover, as paths from the root: the headers of every
// folder, and the platform layer's sources too (the platform knows nothing of
// the game).
std::vector<fs::path> CoveredFiles() {
  std::vector<fs::path> files;
  for (const fs::directory_entry& top : fs::directory_iterator(kRoot)) {
    if (!top.is_directory() || !Level(top.path().filename())) continue;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(top.path())) {
      const fs::path file = entry.path().lexically_relative(kRoot);
      const bool platformSource = *Level(file) == kPlatform && file.extension() == ".cpp";
      if (entry.is_regular_file() && (IsHeader(file) || platformSource)) files.push_back(file);
    }
  }
  std::ranges::sort(files);
  return files;
}

TEST(HeaderDirectionTest, FoldersLeanOnTheirOwnTheLowerOnesAndThePlatform) {
  const struct {
    const char* file;
    const char* include;
    bool allowed;
  } cases[] = {
      {"core/entity/Entity.h", "core/skills/Skill.h", true},
      {"core/entity/Entity.h", "engine/scene/World.h", true},
      {"world/Monster.h", "core/entity/Entity.h", true},
      {"events/CTFZone.h", "world/ZoneMarker.h", true},
      {"hud/UINewBuff.h", "world/Monster.h", true},
      {"world/Monster.h", "hud/UISettings.h", false},
      {"core/network/SyncLists.h", "events/Quest.h", false},
      {"connection/GeneratedNetworkCode.h", "social/Guild.h", false},
      {"player/Player.h", "economy/TradeStatus.h", false},
      {"platform/net/NetworkClient.h", "core/entity/Entity.h", false},
      {"platform/net/NetworkClient.cpp", "app/GameTypes.h", false},
      {"core/items/Item.h", "tests/support/NetTestWorlds.h", false},
      {"app/GameTypes.h", "events/EventTypes.h", true},
      {"tests/core/entity/EntityWorld.h", "player/Player.h", true},
      {"tests/platform/physics/PhysicsFixture.h", "PhysicsFixture.h", true},
      {"core/items/Item.h", "../../events/Quest.h", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Allowed(c.file, c.include), c.allowed) << c.file << " includes " << c.include;
}

TEST(HeaderDirectionTest, NoHeaderIncludesAHigherFoldersHeader) {
  const std::vector<fs::path> files = CoveredFiles();
  ASSERT_FALSE(files.empty()) << "nothing to read under " << kRoot;
  std::set<std::pair<std::string, std::string>> heldByValue;
  for (const fs::path& file : files)
    for (const Include& include : IncludesOf(kRoot / file)) {
      if (!include.quoted || Allowed(file, include.name)) continue;
      if (kHeldByValue.contains({file.string(), include.name})) {
        heldByValue.insert({file.string(), include.name});
        continue;
      }
      ADD_FAILURE() << file.string() << " includes \"" << include.name
                    << "\" of a higher folder: forward-declare what it names, or include it from the .cpp";
    }
  for (const auto& [file, include] : kHeldByValue)
    EXPECT_TRUE(heldByValue.contains({file, include}))
        << file << " no longer includes \"" << include << "\": take it off the list of records held by value";
}

TEST(HeaderDirectionTest, TheJsonLibraryStaysInTheLoadersSources) {
  for (const fs::path& file : CoveredFiles()) {
    if (!IsHeader(file) || !IsProduct(file)) continue;
    for (const Include& include : IncludesOf(kRoot / file))
      EXPECT_FALSE(!include.quoted && include.name == "nlohmann/json.hpp")
          << file.string() << " includes <nlohmann/json.hpp>: declare with <nlohmann/json_fwd.hpp> and parse in a .cpp";
  }
}

// Two definitions of one class link without a word and break at run time (one
// object made from the other's layout): a class is defined in one header.
TEST(HeaderDirectionTest, NoTwoHeadersOfTheProgramDefineOneClass) {
  std::map<std::string, fs::path> definedIn;
  for (const fs::path& file : CoveredFiles()) {
    if (!IsHeader(file) || !IsProduct(file)) continue;
    std::ifstream in(kRoot / file);
    std::string space;
    for (std::string line; std::getline(in, line);) {
      std::smatch match;
      static const std::regex namespaceLine(R"(^namespace ([\w:]+) \{)");
      static const std::regex classLine(R"(^(?:class|struct) (\w+)(?: final)?(?: :.*| \{.*)?$)");
      if (std::regex_match(line, match, namespaceLine)) space = match[1];
      if (!std::regex_match(line, match, classLine)) continue;
      const std::string name = space + "::" + match[1].str();
      const auto [known, added] = definedIn.emplace(name, file);
      EXPECT_TRUE(added) << name << " is defined in " << known->second.string() << " and in " << file.string();
    }
  }
  EXPECT_FALSE(definedIn.empty());
}

}  // namespace
