/*
 * Loads a window from JSON, puts it under the canvas and checks its values, its layout and its
 * button. Names in the template resolve through the type registry, which the fixture fills before
 * a test parses anything. The path then runs from Parse to Instantiate, a frame for layout, and a
 * click that must reach the window's own component. A second test spoils one value and reads the
 * error.
 */
#include <memory>
#include <nlohmann/json.hpp>

#include "UiTestWorld.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Reflection.h"
#include "engine/assets/Template.h"
#include "ui/UiTypes.h"
#include "ui/layout/VerticalLayoutGroup.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Image.h"
#include "ui/widgets/Text.h"

namespace ui {
namespace {

constexpr const char* kWindow = R"({
  "name": "Window",
  "components": [
    {"type": "RectTransform", "sizeDelta": [300, 200]},
    {"type": "Image", "imageType": "Sliced", "color": "#202020C0"},
    {"type": "VerticalLayoutGroup", "padding": {"left": 10, "right": 10, "top": 10, "bottom": 10}, "spacing": 4,
     "childAlignment": "UpperCenter", "childForceExpandHeight": false},
    {"type": "ClosingWindow"}
  ],
  "children": [
    {"name": "Title", "components": [
      {"type": "RectTransform", "sizeDelta": [0, 20]},
      {"type": "Text", "text": "<b>Bag</b>", "fontSize": 16, "alignment": "MiddleCenter", "fontStyle": "Italic"},
      {"type": "LayoutElement", "preferredHeight": 20}
    ]},
    {"name": "Close", "components": [
      {"type": "RectTransform"},
      {"type": "Image", "raycastTarget": true},
      {"type": "Button", "onClick": [{"target": "/", "method": "Close"}], "colors": {"fadeDuration": 0}},
      {"type": "LayoutElement", "preferredHeight": 30}
    ]}
  ]
})";

class UiTemplateTest : public UiTestWorld {
 protected:
  UiTemplateTest() {
    // Both registrations must come before Parse, which has to find the component names used in the
    // template.
    RegisterUiTypes();
    engine::Types::Register<ClosingWindow, engine::Component>("ClosingWindow");
  }
};

TEST_F(UiTemplateTest, AWindowLoadsFromItsTemplateLaysItselfOutAndAnswersItsButton) {
  // The file name is only a label here; the text comes from the constant, and errors quote the
  // name.
  auto window = engine::Template::Parse(nlohmann::json::parse(kWindow), "Window.json");
  engine::SceneObject& copy = world.Instantiate(*window, {}, engine::Quaternion::identity(), &canvas.transform());
  Frame();
  auto* frame = copy.GetComponent<Image>();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->type, ImageType::Sliced);
  EXPECT_EQ(copy.GetComponentInChildren<Text>()->fontStyle, FontStyle::Italic);
  EXPECT_EQ(copy.GetComponent<VerticalLayoutGroup>()->childAlignment, TextAnchor::UpperCenter);
  // The window sits in the middle of the window (x 250..550, y 200..400); the
  // button comes below the title.
  auto corners = copy.transform().Find("Close")->sceneObject().GetComponent<RectTransform>()->GetWorldCorners();
  // The button's top edge is 366: the window's top at 400, less padding 10, title 20 and spacing
  // 4. Its left edge is 250 plus padding 10.
  EXPECT_FLOAT_EQ(corners[2].y, 400 - 10 - 20 - 4);
  EXPECT_FLOAT_EQ(corners[0].x, 260);
  // Half of the button's height of 30 below its top edge, so the click lands in its middle at y
  // 351.
  Click({400, corners[2].y - 15});
  EXPECT_EQ(copy.GetComponent<ClosingWindow>()->closed, 1) << "the template's call reaches the window";
}

TEST_F(UiTemplateTest, AnUnknownValueNamesTheFileAndTheField) {
  auto json = nlohmann::json::parse(kWindow);
  // Entry 1 is the Image. The document stays valid JSON, so the failure has to come from the
  // template's own reading of the value.
  json["components"][1]["imageType"] = "Tiled";
  try {
    engine::Template::Parse(json, "Window.json");
    FAIL() << "an unknown image type loaded";
  } catch (const engine::AssetError& error) {
    EXPECT_NE(std::string(error.what()).find("Window.json"), std::string::npos);
    EXPECT_NE(std::string(error.what()).find("Tiled"), std::string::npos);
  }
}

}  // namespace
}  // namespace ui
