// Whole characters sorted against scenery by their height on screen, drawn by
// the software renderer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

#include "app/GameTypes.h"
#include "engine/assets/Reflection.h"
#include "engine/assets/Template.h"
#include "engine/presentation/SpriteRenderer.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "player/presentation/SortByDepth.h"
#include "player/presentation/SpriteBounds.h"
#include "player/presentation/TransparencyObject.h"
#include "render/sorting/SortingGroup.h"
#include "render/sorting/SortingLayers.h"
#include "render/sprites/SpriteSheet.h"
#include "tests/platform/render/RenderFixture.h"

namespace kv {
namespace {

using engine::Color32;

constexpr Color32 kTree{0, 160, 0, 255};
constexpr Color32 kBody{200, 0, 0, 255};
constexpr Color32 kWeapon{0, 0, 200, 255};
constexpr Color32 kBar{220, 220, 0, 255};

// A tree two units wide and three tall standing at the origin, and a character
// of a body, a weapon held over it and a health bar, sorted as one.
class CharacterDepthTest : public engine::test::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    MakeImage("Sprites/tree", 32, 48, kTree);
    WriteFile("Sprites/treeSheet.json", R"({"type": "SpriteSheet", "image": "Sprites/tree", "pivot": [0.5, 0]})");
    MakeImage("Sprites/body", 16, 24, kBody);
    MakeImage("Sprites/weapon", 16, 8, kWeapon);
    MakeImage("Sprites/bar", 16, 4, kBar);
    UseResources();
    ASSERT_NE(engine::Resources::Load<engine::SpriteSheet>("Sprites/treeSheet"), nullptr);
    engine::SortingLayers::Define({"Ground", "Default", "Effects"});

    engine::SceneObject& tree = world_.CreateObject("Tree");
    auto& treeSprite = Sprite(tree, "tree", 0);
    tree.AddComponent<SortByDepth>().renderer = &treeSprite;

    character = &world_.CreateObject("Character");
    character->AddComponent<SortByDepth>().sortingGroup = &character->AddComponent<engine::SortingGroup>();
    Sprite(Child(*character, "Body", {0, 0}), "body", 1);
    Sprite(Child(*character, "Weapon", {0.375f, 0.5f}), "weapon", 10);
    engine::SceneObject& overlays = Child(*character, "Overlays", {0, 1});
    auto& above = overlays.AddComponent<engine::SortingGroup>();
    above.sortingLayerName = "Effects";
    Sprite(Child(overlays, "Bar", {0, 0}), "bar", 20);
  }
  void TearDown() override {
    engine::SortingLayers::Define({});
    RenderFixture::TearDown();
  }

  engine::SceneObject& Child(engine::SceneObject& parent, const char* name, engine::Vector3 at) {
    engine::SceneObject& child = world_.CreateObject(name, &parent.transform());
    child.transform().localPosition(at);
    return child;
  }
  engine::SpriteRenderer& Sprite(engine::SceneObject& object, const std::string& image, int order) {
    auto& sprite = object.AddComponent<engine::SpriteRenderer>();
    sprite.sprite = engine::Resources::Load<engine::Sprite>("Sprites/" + image);
    sprite.sortingOrder = order;
    return sprite;
  }
  // The character's middle at (0, y), one frame later, drawn.
  void StandAt(float y) {
    character->transform().position({0, y, 0});
    world_.Step();
    Draw();
  }
  static int Row(float y) { return 80 - static_cast<int>(y * 16); }

  engine::SceneObject* character = nullptr;
};

TEST_F(CharacterDepthTest, TheTreeHidesACharacterBehindItAndACharacterInFrontCoversIt) {
  struct Case {
    const char* where;
    float y;  // of the character's middle
    Color32 body, weapon;
  };
  // Both looks at the character's chest, half a unit above its middle, inside the tree either way.
  for (const Case c : {Case{"behind: the middle above the trunk's foot", 1.5f, kTree, kTree},
                       Case{"in front: the middle below it", -0.3f, kBody, kWeapon}}) {
    SCOPED_TRACE(c.where);
    StandAt(c.y);
    EXPECT_EQ(Pixel(74, Row(c.y + 0.5f)), c.body);
    EXPECT_EQ(Pixel(86, Row(c.y + 0.5f)), c.weapon) << "the layers keep their order among themselves";
    EXPECT_EQ(Pixel(80, Row(c.y + 1)), kBar) << "the overlays stay over the scenery";
  }
  StandAt(3.5f);
  EXPECT_EQ(Pixel(74, Row(4)), kBody) << "behind, but clear of the tree";
}

const engine::Template::ComponentNode* Find(const engine::Template::Node& node, std::string_view type) {
  for (const auto& component : node.components)
    if (component.type && component.type->name == type) return &component;
  return nullptr;
}
const engine::Template::Node* Child(const engine::Template::Node& node, std::string_view name) {
  for (const auto& child : node.children)
    if (child.name == name) return &child;
  return nullptr;
}

// The world as it ships: every class sorts as one character with its name and
// bars over the scenery and its light over the world, and the trees sort
// against a character's feet and turn see-through in front of the player.
TEST(ShippedWorldDepthTest, CharactersSortWholeAndTreesCanHideThem) {
  RegisterGameTypes();
  const auto before = engine::Resources::root();
  engine::Resources::SetRoot(KV_RESOURCES_DIR);
  struct Restore {
    std::filesystem::path root;
    ~Restore() { engine::Resources::SetRoot(root); }
  } restore{before};
  LoadGameResources();  // as the program does: the sheets give the sprites their pivots
  for (const char* path : {"Templates/Players/Warrior", "Templates/Players/Rogue", "Templates/Players/Mage"}) {
    SCOPED_TRACE(path);
    const auto* character = engine::Resources::Load<engine::Template>(path);
    ASSERT_NE(character, nullptr);
    const auto* sorter = Find(character->root(), "SortByDepth");
    ASSERT_TRUE(sorter && Find(character->root(), "SortingGroup"));
    EXPECT_EQ(sorter->Text("sortingGroup"), ".");
    for (const char* above : {"Overlays", "Light"}) {
      const auto* node = Child(character->root(), above);
      ASSERT_NE(node, nullptr) << above;
      const auto* group = Find(*node, "SortingGroup");
      ASSERT_NE(group, nullptr) << above << " sorts apart from the body";
      EXPECT_EQ(group->Text("sortingLayerName"), "Effects") << above;
    }
    EXPECT_NE(Find(*Child(character->root(), "Light"), "Light2D"), nullptr);
  }

  engine::World world("ground");
  engine::World::Scope scope(world);
  world.LoadScene(*engine::Resources::Load<engine::Scene>("Scenes/Ground"));
  const auto trees = world.FindObjectsOfType<TransparencyObject>();
  ASSERT_FALSE(trees.empty());
  for (const TransparencyObject* tree : trees) {
    const engine::SceneObject& object = tree->sceneObject();
    SCOPED_TRACE(object.name());
    EXPECT_EQ(object.layer(), engine::Layers::NameToLayer("TransparencyObject")) << "found by the player's routine";
    const auto* sprite = object.GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    const auto bounds = SpriteBounds(*sprite);
    ASSERT_TRUE(bounds);
    EXPECT_GT(bounds->size().y, 2) << "tall enough to hide a character";
    // A character's middle stands 0.75 above its feet.
    EXPECT_EQ(sprite->sortingOrder, SortByDepth::SortingOrder(object.transform().position().y + 0.75f, 0, 100));
  }
}

}  // namespace
}  // namespace kv
