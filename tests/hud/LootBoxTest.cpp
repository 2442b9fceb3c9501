// The loot-box window as the game ships it: the box shakes, the light reveals the
// win, and the close button or the convert button with the coins comes last.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/items/ScriptableItem.h"
#include "core/support/Extensions.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/presentation/Animator.h"
#include "hud/UILootBox.h"
#include "tests/hud/HudTestWorld.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Image.h"
#include "ui/widgets/Text.h"

namespace kv {
namespace {

// The shipped resources, chosen before the test's items are looked up.
struct ShippedResources {
  ShippedResources() { engine::Resources::SetRoot(KV_RESOURCES_DIR); }
  ~ShippedResources() { engine::Resources::SetRoot({}); }
};

class LootBoxTest : public HudTestWorld {
 protected:
  ShippedResources resources;

  static Item Named(const char* name) {
    const ScriptableItem* data = ScriptableItem::Find(Extensions::GetStableHashCode(name));
    EXPECT_NE(data, nullptr) << name;
    return data ? Item(*data) : Item();
  }
  static bool Shown(const engine::Component* part) { return part && part->sceneObject().activeInHierarchy(); }
  static bool Shown(const engine::Ref<engine::SceneObject>& object) { return object && object->activeInHierarchy(); }

  UILootBox& Window() {
    const auto* prototype = engine::Resources::Load<engine::Template>("Templates/UI/LootBox");
    EXPECT_NE(prototype, nullptr);
    engine::SceneObject& object = world.Instantiate(*prototype, {}, engine::Quaternion::identity(), &canvas.transform());
    Frame();
    return *object.GetComponent<UILootBox>();
  }

  const Item chest = Named("Treasure Box");
  const Item won = Named("Health Potion");
};

TEST_F(LootBoxTest, TheBoxShakesWholeSecondsThenTheLightShowsTheWinAndASecondLaterItsButton) {
  struct Case {
    std::int32_t coins;
    bool convert;
    const char* coinsText;
  };
  for (const Case& c : {Case{-1, false, "0"}, Case{0, true, "0"}, Case{250, true, "250"}}) {
    SCOPED_TRACE(c.coins);
    UILootBox& box = Window();
    ASSERT_FALSE(Shown(box.panel));
    box.Show(chest, won, c.coins);
    ASSERT_TRUE(Shown(box.panel));
    EXPECT_EQ(box.itemResult, won);
    EXPECT_EQ(box.convertBlueCoins, c.coins);
    EXPECT_TRUE(Shown(box.animatorChest.get()));
    EXPECT_EQ(box.animatorChest->GetComponent<ui::Image>()->sprite, chest.data().image);
    double shaken = 0;
    for (; !Shown(box.animatorLight.get()) && shaken < 6; shaken += 0.1) {
      EXPECT_FALSE(Shown(box.image.get()));
      EXPECT_FALSE(Shown(box.closeButton) || Shown(box.closeButtonConvert));
      Seconds(0.1);
    }
    // Revealed in the frame that reaches a whole number of seconds from 2 to 5
    // (the clock's sum of tenths may fall just short of it: one frame later).
    EXPECT_GE(shaken, 1.95);
    EXPECT_LE(shaken, 5.15);
    EXPECT_NEAR(shaken, std::round(shaken), 0.15);
    EXPECT_FALSE(Shown(box.animatorChest.get()));
    EXPECT_TRUE(Shown(box.image.get()));
    EXPECT_EQ(box.image->sprite, won.data().image);
    Seconds(0.8);
    EXPECT_TRUE(Shown(box.animatorLight.get())) << "the light stays a second";
    Seconds(0.3);
    EXPECT_FALSE(Shown(box.animatorLight.get()));
    EXPECT_EQ(Shown(box.closeButton), !c.convert);
    EXPECT_EQ(Shown(box.closeButtonConvert), c.convert);
    EXPECT_EQ(box.blueCoinsText->text, c.coinsText);
    // Either button closes the window.
    engine::SceneObject& button = *(c.convert ? box.closeButtonConvert : box.closeButton);
    button.GetComponent<ui::Button>()->onClick.Invoke();
    EXPECT_FALSE(Shown(box.panel));
    world.DestroyImmediate(box.sceneObject());
  }
}

}  // namespace
}  // namespace kv
