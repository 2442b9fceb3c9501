/*
 * Clicks and sets values on a drop-down in a test world, then compares its open state, value and
 * caption with what its listener recorded. The fixture builds the caption, a switched-off list and
 * a row template first, and the tests click at window coordinates worked out from those sizes.
 */
#include <memory>
#include <nlohmann/json.hpp>

#include "../UiTestWorld.h"
#include "engine/assets/Template.h"
#include "engine/runtime/Log.h"
#include "ui/UiTypes.h"
#include "ui/layout/VerticalLayoutGroup.h"
#include "ui/widgets/Dropdown.h"
#include "ui/widgets/Image.h"
#include "ui/widgets/Text.h"

namespace ui {
namespace {

using engine::Vector2;

// A drop-down 200 x 30 (x 300..500, y 285..315) whose list of rows 20 high opens
// below it.
class DropdownTest : public UiTestWorld {
 protected:
  DropdownTest() {
    RegisterUiTypes();
    row = engine::Template::Parse(nlohmann::json::parse(R"({
      "name": "Item",
      "components": [{"type": "RectTransform", "sizeDelta": [200, 20]}, {"type": "Image"},
                     {"type": "DropdownItem", "text": "Label"}],
      "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "fontSize": 16}]}]
    })"),
                                  "Item.json");
    RectTransform& rect = AddRect("Dropdown", canvas, {0, 0}, {200, 30});
    Add<Image>(rect);
    RectTransform& caption = AddRect("Caption", rect);
    // The centre sits 15 (half the drop-down) plus 50 (half the list) below the drop-down's, so
    // the list covers y 185..285 and touches its lower edge.
    RectTransform& list = AddRect("Template", rect, {0, -15 - 50}, {200, 100});
    Add<Image>(list);
    auto& column = Add<VerticalLayoutGroup>(list);
    // The rows must keep their own height of 20, because the click on the third row is worked out
    // from it.
    column.childForceExpandHeight = false;
    column.childControlHeight = false;
    list.sceneObject().SetActive(false);
    dropdown = &Add<Dropdown>(rect);
    dropdown->captionText = &Add<Text>(caption);
    dropdown->listTemplate = &list;
    dropdown->itemTemplate = row.get();
    dropdown->AddOptions({"One", "Two", "Three"});
    // Added after the options, so chosen holds nothing from the setup.
    dropdown->onValueChanged.AddListener([this](int v) { chosen.push_back(v); });
  }
  // The listener writes to chosen, which is destroyed before the base class and its world.
  ~DropdownTest() override { dropdown->onValueChanged.RemoveAllListeners(); }

  std::unique_ptr<engine::Template> row;
  Dropdown* dropdown = nullptr;
  std::vector<int> chosen;
};

TEST_F(DropdownTest, ChoosingARowSetsTheValueAndClosesTheList) {
  EXPECT_EQ(dropdown->captionText->text, "One");
  Click({400, 300});
  ASSERT_TRUE(dropdown->expanded());
  ASSERT_TRUE(dropdown->listTemplate->sceneObject().activeSelf());
  EXPECT_EQ(dropdown->listTemplate->transform().childCount(), 3);
  Click({400, 285 - 2 * 20 - 10});  // the third row
  EXPECT_FALSE(dropdown->expanded());
  EXPECT_EQ(dropdown->value(), 2);
  EXPECT_EQ(dropdown->captionText->text, "Three");
  EXPECT_EQ(chosen, (std::vector<int>{2}));
}

TEST_F(DropdownTest, AClickElsewhereClosesTheListAndChoosesNothing) {
  Click({400, 300});
  ASSERT_TRUE(dropdown->expanded());
  Click({50, 50});
  EXPECT_FALSE(dropdown->expanded());
  EXPECT_EQ(dropdown->value(), 0);
  // The rows are counted one frame after the closing click, not straight after it.
  Frame();
  EXPECT_EQ(dropdown->listTemplate->transform().childCount(), 0) << "its rows are gone";
  EXPECT_EQ(ui.Raycast({50, 50}), nullptr) << "and so is the blocker";
}

TEST_F(DropdownTest, AValueOutsideTheOptionsIsRefused) {
  engine::LogCapture log;
  // Three options allow 0 to 2, so both calls fall outside: each logs one warning, and neither
  // changes the value or reaches the listener.
  dropdown->value(7);
  dropdown->value(-2);
  EXPECT_EQ(dropdown->value(), 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "has no option"), 2u);
  EXPECT_TRUE(chosen.empty());
}

}  // namespace
}  // namespace ui
