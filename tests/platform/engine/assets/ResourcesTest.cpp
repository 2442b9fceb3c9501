/*
 * Checks how JSON files below a resources root become items, templates and scenes, and how
 * templates and scenes become objects in a world. Small test types describe their members through
 * Fields, are registered under the names that the files give as "type", and are then filled from
 * files each test writes. The fixture registers the types and sets the root before any file
 * exists, so the tests depend on the folder being read at the first load and not when the root is
 * set. Failures are expected as AssetError, with a message that leads to the file and the place in
 * it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/EngineTypes.h"
#include "engine/assets/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/assets/Template.h"
#include "engine/scene/World.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A plain value nested in an item and not an asset itself. It has its own Fields, which is how an
// error inside it gets a dotted path such as table.base.
struct Table {
  std::int32_t base = 1;
  float perLevel = 0;
  void Fields(FieldVisitor& v) {
    v.Field("base", base);
    v.Field("perLevel", perLevel);
  }
};

// Has one member for each kind of value the loader is tested on: a wide integer, a text, a nested
// record, a list of enum values, a reference to another item and a sprite. The two pointers are
// written differently in the files: an item by its name, a sprite by its resources path.
class TestItem : public Asset {
 public:
  std::int64_t price = 0;
  std::string text;
  Table table;
  std::vector<KeyCode> keys;
  const TestItem* upgrade = nullptr;
  const Sprite* image = nullptr;
  void Fields(FieldVisitor& v) override {
    v.Field("price", price);
    v.Field("text", text);
    v.Field("table", table);
    v.Field("keys", keys);
    v.Field("upgrade", upgrade);
    v.Field("image", image);
  }
};
// Adds no fields, so it differs from its base by registered type alone. That is enough to test
// that loading by kind takes in derived types but not the other way round.
class TestWeapon : public TestItem {};

class TestMarker : public Component {};

class TestHealth : public Component {
 public:
  std::int32_t maximum = 100;
  // Left out of Fields on purpose of the test: no file can set it, and -1 means that Awake has not
  // run.
  std::int32_t seenAtAwake = -1;
  // The three Ref members point at things inside the same copy and are written as object paths,
  // while the two pointers below them refer to shared assets.
  Ref<TestMarker> marker;
  Ref<SceneObject> overlay;
  Ref<Transform> mount;
  const Template* effect = nullptr;
  const TestItem* loot = nullptr;
  void Fields(FieldVisitor& v) override {
    v.Field("maximum", maximum);
    v.Field("marker", marker);
    v.Field("overlay", overlay);
    v.Field("mount", mount);
    v.Field("effect", effect);
    v.Field("loot", loot);
  }
  void Awake() override { seenAtAwake = maximum; }
};

// Runs before every test, so registering the same type again in one process has to be harmless.
// The second type argument names the base, which is what lets a search for TestItem find a
// TestWeapon.
void RegisterTestTypes() {
  RegisterEngineTypes();
  Types::Register<TestItem, Asset>("TestItem");
  Types::Register<TestWeapon, TestItem>("TestWeapon");
  Types::Register<TestMarker, Component>("TestMarker");
  Types::Register<TestHealth, Component>("TestHealth");
}

// A resources folder of its own for each test.
class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestTypes();
    Resources::SetRoot(root);
  }
  void TearDown() override { Resources::SetRoot({}); }
  // The stream is a temporary that closes at the end of its statement, so the text is on disk
  // before the caller goes on to load it.
  void Write(const std::string& path, const std::string& text) {
    fs::path file = root / path;
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  engine::test::TempFolder folder;
  // Initialised from the folder above it, so the two must stay in this order.
  fs::path root = folder.path();
  World world{"test"};
};

TEST_F(ResourcesTest, LoadsEveryAssetOfAKindRecursivelyInPathOrder) {
  // The price needs more than 32 bits, and the two items name each other as upgrade, so one of
  // them has to be referred to before its own fields are filled.
  Write("Items/b/Sword.json", R"({"type": "TestWeapon", "price": 5000000000, "upgrade": "Shield",
                                 "image": "Sprites/sword", "keys": ["Alpha1", "F5"]})");
  Write("Items/Shield.json", R"({"type": "TestItem", "table": {"base": 3, "perLevel": 0.5}, "upgrade": "Sword"})");
  Write("Other/Potion.json", R"({"type": "TestItem"})");
  Write("Sprites/sword.png", "not really an image");

  auto items = Resources::LoadAll<TestItem>("Items");
  ASSERT_EQ(items.size(), 2u);
  // Path order compares bytes here: the "S" of Items/Shield comes before the "b" of Items/b/Sword.
  EXPECT_EQ(items[0]->name(), "Shield");
  EXPECT_EQ(items[1]->name(), "Sword");
  EXPECT_EQ(items[1]->path(), "Items/b/Sword");
  EXPECT_EQ(items[1]->price, 5000000000);
  EXPECT_EQ(items[1]->keys, (std::vector<KeyCode>{KeyCode::Alpha1, KeyCode::F5}));
  EXPECT_EQ(items[1]->upgrade, items[0]) << "references resolve by name";
  EXPECT_EQ(items[0]->upgrade, items[1]) << "and may lead back";
  ASSERT_NE(items[1]->image, nullptr);
  EXPECT_EQ(items[1]->image->file(), "Sprites/sword.png");
  EXPECT_EQ(items[0]->table.base, 3);
  EXPECT_FLOAT_EQ(items[0]->table.perLevel, 0.5f);
  EXPECT_EQ(Resources::LoadAll<TestWeapon>().size(), 1u);
  // Shield, Sword and Potion: the weapon counts as an item, and no folder means the whole root.
  EXPECT_EQ(Resources::LoadAll<TestItem>().size(), 3u);
  // Compares pointers, so both ways of loading must hand out the same object.
  EXPECT_EQ(Resources::Load<TestItem>("Other/Potion"), Resources::LoadAll<TestItem>("Other")[0]);
  EXPECT_EQ(Resources::Load<TestWeapon>("Other/Potion"), nullptr) << "another kind reads as none";
  EXPECT_EQ(Resources::Load<TestItem>("Missing"), nullptr);
}

// The name also becomes the suffix of the generated test's name, so it must be unique and made of
// letters, digits or underscores.
struct MalformedCase {
  const char* name;
  const char* text;
  const char* expected;  // part of the error
};

class MalformedFileTest : public ResourcesTest, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedFileTest, NamesTheFileAndTheField) {
  // Two files may share a name as long as nothing refers to it, since the other cases run with the
  // twins present too. One twin lies outside Items, so a reference is looked up beyond the folder
  // being loaded.
  Write("Items/Twin.json", R"({"type": "TestItem"})");
  Write("More/Twin.json", R"({"type": "TestItem"})");
  Write("Items/Bad.json", GetParam().text);
  try {
    Resources::LoadAll<TestItem>("Items");
    FAIL() << "the malformed file loaded";
  } catch (const AssetError& error) {
    std::string message = error.what();
    EXPECT_NE(message.find("Bad.json"), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().expected), std::string::npos) << message;
  }
}

// The out-of-range case uses 3000000000, a whole number that is above the 32-bit limit of
// 2147483647. The list case fails at its second element and so expects index 1.
INSTANTIATE_TEST_SUITE_P(
    Files, MalformedFileTest,
    ::testing::Values(MalformedCase{"NotJson", "{\"type\": ", "not valid JSON"},
                      MalformedCase{"NoType", "{\"price\": 1}", "\"type\""},
                      MalformedCase{"UnknownType", R"({"type": "Nope"})", "unknown type \"Nope\""},
                      MalformedCase{"UnknownField", R"({"type": "TestItem", "prize": 1})", "field prize: no such field"},
                      MalformedCase{"WrongKind", R"({"type": "TestItem", "text": 3})", "field text: expected a text"},
                      MalformedCase{"NestedField", R"({"type": "TestItem", "table": {"base": 1.5}})",
                                    "field table.base: expected a whole number"},
                      MalformedCase{"OutOfRange", R"({"type": "TestItem", "table": {"base": 3000000000}})",
                                    "field table.base"},
                      MalformedCase{"BadListElement", R"({"type": "TestItem", "keys": ["Space", "Nope"]})",
                                    "field keys[1]: unknown value \"Nope\""},
                      MalformedCase{"DanglingReference", R"({"type": "TestItem", "upgrade": "Ghost"})",
                                    "field upgrade: no asset named \"Ghost\""},
                      MalformedCase{"AmbiguousReference", R"({"type": "TestItem", "upgrade": "Twin"})",
                                    "several assets are named \"Twin\""},
                      MalformedCase{"MissingSprite", R"({"type": "TestItem", "image": "Sprites/none"})",
                                    "field image: nothing at the resources path"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Like a damaged file, a folder or file that is missing or cannot be read stops
// the loading with its path. As root, mode 000 can be read; links cannot lie so.
TEST_F(ResourcesTest, AFolderOrFileThatIsMissingOrCannotBeReadStopsTheLoadingWithItsPath) {
  enum class Harm { MissingRoot, RootIsAFile, LinkToNothing, LinkLoop, FolderNoPermission, FileNoPermission };
  struct Case {
    const char* name;
    Harm harm;
    // An empty text means that the root itself is harmed.
    const char* harmed;  // below the folder
    const char* expected;
  } cases[] = {
      {"missing folder", Harm::MissingRoot, "", "cannot read the folder"},
      {"a file for a folder", Harm::RootIsAFile, "", "cannot read the folder"},
      {"a link to nothing", Harm::LinkToNothing, "Items/Gone.json", "links to nothing"},
      {"a subfolder that links to itself", Harm::LinkLoop, "Items/Loop", "cannot read it"},
      {"a subfolder of mode 000", Harm::FolderNoPermission, "Items/Locked", "cannot read the folder"},
      {"a file of mode 000", Harm::FileNoPermission, "Items/Locked.json", "cannot read the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if ((c.harm == Harm::FolderNoPermission || c.harm == Harm::FileNoPermission) && geteuid() == 0) continue;
    // Each case starts from an empty root with one healthy file, so whatever goes wrong comes from
    // the harm alone.
    fs::remove_all(root);
    Write("Items/Sword.json", R"({"type": "TestItem", "price": 5})");
    fs::path harmed = *c.harmed ? root / c.harmed : root;
    switch (c.harm) {
      case Harm::MissingRoot: fs::remove_all(root); break;
      // The folder has to go first, or a file could not take its name.
      case Harm::RootIsAFile: fs::remove_all(root); std::ofstream(root) << "not a folder"; break;
      case Harm::LinkToNothing: fs::create_symlink(root / "nowhere.json", harmed); break;
      // The link is its own target, so following it ends in an error instead of a folder.
      case Harm::LinkLoop: fs::create_symlink(harmed, harmed); break;
      case Harm::FolderNoPermission: fs::create_directories(harmed); fs::permissions(harmed, fs::perms::none); break;
      case Harm::FileNoPermission: Write(c.harmed, R"({"type": "TestItem"})"); fs::permissions(harmed, fs::perms::none); break;
    }
    // Set again in each round, after the harm is done, because the outcome of the round before
    // must not carry over.
    Resources::SetRoot(root);
    try {
      Resources::LoadAll<TestItem>();
      ADD_FAILURE() << "loaded";
    } catch (const AssetError& error) {
      std::string message = error.what();
      EXPECT_TRUE(message.starts_with(harmed.string() + ": ")) << message;
      EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
    // It stays refused; nothing half-indexed is served.
    EXPECT_THROW(Resources::Load<TestItem>("Items/Sword"), AssetError);
    // Gives the rights back so that the folder can be emptied again. The error code overload keeps
    // this from throwing where nothing is left to change, as with the missing root or the link to
    // nothing.
    std::error_code ignored;
    fs::permissions(harmed, fs::perms::owner_all, ignored);
  }
}

TEST_F(ResourcesTest, TemplateCopiesAreNamedAfterTheTemplateAndHaveTheirFieldsBeforeCreation) {
  Write("Loot/Coin.json", R"({"type": "TestItem"})");
  Write("Effects/Flash.json", R"({"type": "Template"})");
  // The references cover a child, a grandchild and "/", which stands for the root of the copy. The
  // root has a marker of its own, so a lookup that ignored the path "Body" would find the wrong
  // one.
  Write("Monsters/Skeleton.json", R"({
    "type": "Template", "tag": "Monster", "layer": "Ignore Raycast", "static": true,
    "components": [
      {"type": "TestHealth", "maximum": 250, "marker": "Body", "overlay": "Body/Label", "mount": "/",
       "effect": "Effects/Flash", "loot": "Coin"},
      {"type": "TestMarker", "enabled": false}
    ],
    "children": [
      {"name": "Body", "position": [0, 1], "components": [{"type": "TestMarker"}],
       "children": [{"name": "Label", "active": false}]}
    ]})");
  const Template* skeleton = Resources::Load<Template>("Monsters/Skeleton");
  ASSERT_NE(skeleton, nullptr);

  SceneObject& first = world.Instantiate(*skeleton, {5, 5, 0});
  SceneObject& second = world.Instantiate(*skeleton, {-5, 0, 0});
  EXPECT_EQ(first.name(), "Skeleton(Clone)");
  EXPECT_EQ(first.tag(), "Monster");
  EXPECT_EQ(first.layer(), 2);
  EXPECT_TRUE(first.isStatic());
  auto* health = first.GetComponent<TestHealth>();
  ASSERT_NE(health, nullptr);
  // Awake saw 250 and not the default of 100, so the fields were filled before it ran.
  EXPECT_EQ(health->seenAtAwake, 250);
  SceneObject* body = &first.transform().Find("Body")->sceneObject();
  // The child's offset adds to the place of the copy: (5, 5) + (0, 1) = (5, 6).
  EXPECT_EQ(body->transform().position(), Vector3(5, 6, 0));
  EXPECT_EQ(health->marker.get(), body->GetComponent<TestMarker>()) << "the first marker is disabled but on the root";
  EXPECT_EQ(health->overlay.get(), &first.transform().Find("Body/Label")->sceneObject());
  EXPECT_FALSE(health->overlay->activeSelf());
  EXPECT_EQ(health->mount.get(), &first.transform());
  EXPECT_EQ(health->effect, Resources::Load<Template>("Effects/Flash"));
  EXPECT_EQ(health->loot, Resources::Load<TestItem>("Loot/Coin"));
  // GetComponent finds a disabled component as well.
  EXPECT_FALSE(first.GetComponent<TestMarker>()->enabled());
  EXPECT_EQ(second.GetComponent<TestHealth>()->marker.get(),
            second.transform().Find("Body")->sceneObject().GetComponent<TestMarker>())
      << "each copy refers to its own objects";
}

TEST_F(ResourcesTest, TemplateErrorsAreFoundAtLoad) {
  // Nothing is instantiated here: references between objects are checked against the template's
  // own tree while it loads. With "." the object is found but has no TestMarker, which is a
  // different error from a path that leads nowhere.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"type": "Template", "components": [{"type": "Nope"}]})", "components[0]: unknown component type"},
      {R"({"type": "Template", "components": [{"type": "TestHealth", "maximum": "many"}]})",
       "components[0] (TestHealth).maximum"},
      {R"({"type": "Template", "components": [{"type": "TestHealth", "marker": "Missing"}]})",
       "no object at \"Missing\""},
      {R"({"type": "Template", "components": [{"type": "TestHealth", "marker": "."}]})",
       "has no component of the field's kind"},
      {R"({"type": "Template", "children": [{"name": "A", "layer": "Nowhere"}]})", "children[0]/layer"},
      {R"({"type": "Template", "colour": 1})", "colour: no such field"},
  };
  for (const auto& [text, expected] : cases) {
    // The same path is loaded with new text in each round, so the root is set again to drop the
    // earlier result.
    Resources::SetRoot(root);
    Write("Broken.json", text);
    try {
      Resources::Load<Template>("Broken");
      ADD_FAILURE() << "loaded: " << text;
    } catch (const AssetError& error) {
      EXPECT_NE(std::string(error.what()).find(expected), std::string::npos) << error.what();
    }
  }
}

// Remembers what the scenes it was told of said in their "ground" section.
class GroundSystem : public WorldSystem {
 public:
  // The world constructs the system itself on the first Get, which is why the constructor takes a
  // World.
  explicit GroundSystem(World&) {}
  std::vector<std::string> grounds;
  void SceneLoaded(const Scene& scene) override {
    // Section gives null when the scene has no such section, so scenes without ground leave no
    // entry.
    if (const auto* ground = scene.Section("ground")) grounds.push_back(ground->at("kind").get<std::string>());
  }
};

TEST_F(ResourcesTest, ScenesBuildTheirObjectsUnderTheirOwnNamesAndHandTheirSectionsToTheSystems) {
  // The ground key is not rejected as an unknown field: a scene keeps it as a section for the
  // systems to read.
  Write("Scenes/Village.json", R"({"type": "Scene", "ground": {"kind": "grass"},
    "objects": [{"name": "Well", "position": [2, 3], "components": [{"type": "TestHealth", "marker": "."},
                                                                    {"type": "TestMarker"}]},
                {"name": "Gate"}]})");
  Write("Scenes/Broken.json", R"({"type": "Scene", "objects": [{"name": "A"}, {"components": [{"type": "Nope"}]}]})");
  const Scene* village = Resources::Load<Scene>("Scenes/Village");
  ASSERT_NE(village, nullptr);
  // Created before the scene is loaded, so it is told during LoadScene. The second world below
  // asks for its system only afterwards.
  auto& early = world.Get<GroundSystem>();
  world.LoadScene(*village);
  SceneObject* well = world.FindObject("Well");
  ASSERT_NE(well, nullptr);
  EXPECT_EQ(well->transform().position(), Vector3(2, 3, 0));
  // The path "." means the object that holds the component, and the marker is found although it is
  // listed after the component that refers to it.
  EXPECT_EQ(well->GetComponent<TestHealth>()->marker.get(), well->GetComponent<TestMarker>());
  EXPECT_NE(world.FindObject("Gate"), nullptr);
  EXPECT_EQ(early.grounds, (std::vector<std::string>{"grass"}));

  World other("other");
  other.LoadScene(*village);
  EXPECT_EQ(other.Get<GroundSystem>().grounds, (std::vector<std::string>{"grass"})) << "a late system hears of it too";

  try {
    Resources::Load<Scene>("Scenes/Broken");
    ADD_FAILURE() << "the broken scene loaded";
  } catch (const AssetError& error) {
    EXPECT_NE(std::string(error.what()).find("objects[1]/components[0]"), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace engine
