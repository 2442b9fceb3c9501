/*
 * Draws small worlds of plainly coloured sprites and reads pixels back to check place, colour,
 * order, culling and what happens with bad input. A test makes its images and JSON files first,
 * then calls UseResources, places sprites, draws and looks at chosen pixels. Several tests keep
 * one scene renderer over many changes, to show that nothing it remembers from earlier frames goes
 * stale. The list of sorting layers is shared beyond a single test, so the tests that define one
 * empty it again at their end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonFieldReader.h"
#include "engine/presentation/RenderSettings.h"
#include "engine/presentation/SpriteRenderer.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Layers.h"
#include "render/camera/RenderTexture.h"
#include "render/sorting/SortingGroup.h"
#include "render/sorting/SortingLayers.h"
#include "render/sprites/SpriteSheet.h"
#include "render/textures/SpriteVariants.h"
#include "tests/platform/render/RenderFixture.h"

namespace engine::test {
namespace {

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kWhite{255, 255, 255, 255};

// Gives the material its list of property names through the same reader that loads one from JSON.
// The tests rely on the difference it makes: a value set under a name that is not declared has no
// effect on the drawing.
void Declare(Material& material, std::initializer_list<const char*> properties) {
  nlohmann::json declared = {{"properties", properties}};
  JsonFieldReader reader(declared, "test");
  material.Fields(reader);
}

class SpriteDrawing : public RenderFixture {};

TEST_F(SpriteDrawing, ASpriteCoversItsUnitAroundItsPivot) {
  MakeImage("Sprites/red", 16, 16, kRed);
  UseResources();
  // A unit is 16 pixels, so the centre lands at (80 + 16, 80 - 16) = (96, 64) and the sprite
  // reaches 8 pixels to each side. The pixels checked are two opposite corners and points just
  // outside the left and bottom edges.
  Place("red", {1, 1});
  Draw();
  // The origin is pixel (80, 80) and y goes up: the sprite spans x 88..103, y 56..71.
  EXPECT_EQ(Pixel(88, 56), kRed);
  EXPECT_EQ(Pixel(103, 71), kRed);
  EXPECT_EQ(Pixel(87, 64), kBackground);
  EXPECT_EQ(Pixel(96, 72), kBackground);
  EXPECT_EQ(Pixel(80, 80), kBackground);
}

TEST_F(SpriteDrawing, FlipMirrorsAroundThePivot) {
  MakeImage("Sprites/half", 16, 16, [](int x, int) { return x < 8 ? kRed : kBlue; });
  WriteFile("Sprites/halfSheet.json", R"({"type": "SpriteSheet", "image": "Sprites/half", "pivot": [0, 0]})");
  UseResources();
  // Loaded here so that a sheet that is refused fails at this line and not later as a wrong pixel.
  ASSERT_NE(Resources::Load<SpriteSheet>("Sprites/halfSheet"), nullptr);
  SpriteRenderer& renderer = Place("half", {0, 0});
  Draw();
  EXPECT_EQ(Pixel(82, 75), kRed);  // pivot at the bottom-left corner: the sprite lies up and right
  EXPECT_EQ(Pixel(93, 75), kBlue);
  // Unflipped, the sprite spans x 80 to 95, red up to 87 and blue from 88. Mirrored about the
  // pivot at x 80 it spans 64 to 79, with red from 72 and blue up to 71.
  renderer.flipX = true;
  Draw();
  EXPECT_EQ(Pixel(77, 75), kRed);  // mirrored to the left of the pivot, the red half outside
  EXPECT_EQ(Pixel(66, 75), kBlue);
}

TEST_F(SpriteDrawing, TintAndMaterialColourMultiply) {
  MakeImage("Sprites/white", 16, 16, kWhite);
  UseResources();
  SpriteRenderer& renderer = Place("white", {0, 0});
  renderer.color = {0, 1, 1, 1};
  Draw();
  EXPECT_EQ(Pixel(80, 80), (Color32{0, 255, 255, 255}));

  // Declared but never set, "_Color" leaves the sprite as it is.
  Declare(renderer.material, {"_Color"});
  Draw();
  EXPECT_EQ(Pixel(80, 80), (Color32{0, 255, 255, 255}));
  // The sprite's (0, 1, 1) times the material's (1, 0, 1) leaves (0, 0, 1). Neither factor alone
  // turns white into blue, so both must have been applied.
  renderer.material.SetColor("_Color", {1, 0, 1, 1});
  Draw();
  EXPECT_EQ(Pixel(80, 80), kBlue);
}

TEST_F(SpriteDrawing, TheAmbientLightMultipliesEverySprite) {
  MakeImage("Sprites/white", 16, 16, kWhite);
  UseResources();
  Place("white", {0, 0}).color = {1, 0.5f, 1, 1};
  // The light is 128/255 in each colour channel: red becomes 128, and green, already halved by the
  // sprite's own colour, becomes 64. Alpha stays whole.
  world_.Get<RenderSettings>().ambientLight = Color::FromColor32({128, 128, 128, 255});
  Draw();
  EXPECT_EQ(Pixel(80, 80), (Color32{128, 64, 128, 255}));
}

TEST_F(SpriteDrawing, TheMaskColourCoversTheSpriteByItsAmount) {
  MakeImage("Sprites/red", 16, 16, kRed);
  UseResources();
  SpriteRenderer& renderer = Place("red", {0, 0});
  renderer.material.SetColor("_MaskColor", Color::white());  // undeclared: ignored
  renderer.material.SetFloat("_MaskAmount", 1);
  Draw();
  EXPECT_EQ(Pixel(80, 80), kRed);

  Declare(renderer.material, {"_MaskColor", "_MaskAmount"});
  struct Case {
    float amount;
    Color32 expected;
  };
  // The amount blends from the sprite's colour to the mask's: at 0.5, red (255, 0, 0) goes half
  // way to white and gives (255, 128, 128). Near leaves room for the rounding of that half.
  for (Case c : {Case{1, kWhite}, Case{0.5f, {255, 128, 128, 255}}, Case{0, kRed}}) {
    renderer.material.SetColor("_MaskColor", Color::white());
    renderer.material.SetFloat("_MaskAmount", c.amount);
    Draw();
    EXPECT_TRUE(Near(Pixel(80, 80), c.expected)) << "amount " << c.amount << ": " << Pixel(80, 80);
    // The sprite spans x 72 to 87, so x 70 lies two pixels outside it.
    EXPECT_EQ(Pixel(70, 80), kBackground) << "the mask stays within the sprite";
  }
}

TEST_F(SpriteDrawing, HueShiftTurnsColoursAndIsMadeOncePerSpriteAndHue) {
  MakeImage("Sprites/red", 16, 16, kRed);
  UseResources();
  SpriteRenderer& renderer = Place("red", {0, 0});
  // As a template gives it; the value of a property the material does not declare is dropped.
  nlohmann::json material = {{"properties", {"_HsvShift"}},
                             {"floats", {{{"name", "_HsvShift"}, {"value", 120}}, {{"name", "_Other"}, {"value", 1}}}}};
  JsonFieldReader reader(material, "test");
  renderer.material.Fields(reader);
  EXPECT_FALSE(renderer.material.HasValue("_Other"));
  Draw();
  EXPECT_EQ(Pixel(80, 80), (Color32{0, 255, 0, 255}));

  SpriteVariants& variants = context_->variants();
  const std::string& file = renderer.sprite->file();
  // Red turned by 120 degrees is the green seen above. Angles that come to the same whole degree
  // within one turn share a texture: 120.2 rounds to 120, and 480 is 360 + 120.
  SDL_Texture* shifted = variants.HueShifted(file, 120).texture;
  EXPECT_EQ(variants.HueShifted(file, 120.2f).texture, shifted) << "whole degrees";
  EXPECT_EQ(variants.HueShifted(file, 480).texture, shifted) << "a turn and a third is a third";
  EXPECT_NE(variants.HueShifted(file, 240).texture, shifted);
  EXPECT_EQ(variants.HueShifted(file, 0).texture, context_->textures().Get(file).texture);
  EXPECT_EQ(variants.HueShifted(file, NAN).texture, context_->textures().Get(file).texture);
  // Just 120 and 240 have been made. A shift of 0 or NaN gives back the plain texture and adds no
  // entry.
  EXPECT_EQ(variants.size(), 2u);
}

TEST_F(SpriteDrawing, LayersThenOrdersThenCreationDecideWhatIsOnTop) {
  MakeImage("Sprites/red", 16, 16, kRed);
  MakeImage("Sprites/blue", 16, 16, kBlue);
  UseResources();
  // Layers are listed from the bottom up: what is in a later one covers what is in an earlier one.
  SortingLayers::Define({"Ground", "Default", "Top"});
  SpriteRenderer& red = Place("red", {0, 0}, 5);
  SpriteRenderer& blue = Place("blue", {0, 0}, 1);
  Draw();
  EXPECT_EQ(Pixel(80, 80), kRed) << "the higher order";
  blue.sortingLayerName = "Top";
  Draw();
  EXPECT_EQ(Pixel(80, 80), kBlue) << "the later layer, whatever the order";
  // Blue falls back to Default, where red already is, and with both orders at 1 the sprite created
  // later lies on top.
  blue.sortingLayerName = "No such layer";
  red.sortingOrder = 1;
  Draw();
  EXPECT_EQ(Pixel(80, 80), kBlue) << "an unknown layer is Default; equal orders keep creation order";

  // A group sorts its members as one.
  auto& group = red.sceneObject().AddComponent<SortingGroup>();
  // The group's order of 10 now stands for red against blue's 1, in place of red's own order,
  // which is also 1.
  group.sortingOrder = 10;
  Draw();
  EXPECT_EQ(Pixel(80, 80), kRed);
  SortingLayers::Define({});
}

// The renderer keeps what it found in the world from frame to frame: after each
// change, one kept over the frames draws what a new one draws.
TEST_F(SpriteDrawing, AKeptRendererFollowsEveryChangeOfTheWorld) {
  MakeImage("Sprites/red", 16, 16, kRed);
  MakeImage("Sprites/blue", 16, 16, kBlue);
  MakeImage("Sprites/white", 16, 16, kWhite);
  // Halves of two colours about a corner pivot: flips and mirrors move it.
  MakeImage("Sprites/half", 16, 16, [](int x, int) { return x < 8 ? kRed : kBlue; });
  WriteFile("Sprites/halfSheet.json", R"({"type": "SpriteSheet", "image": "Sprites/half", "pivot": [0, 0]})");
  UseResources();
  ASSERT_NE(Resources::Load<SpriteSheet>("Sprites/halfSheet"), nullptr);
  SpriteRenderer& red = Place("red", {0, 0}, 1);
  SpriteRenderer& blue = Place("blue", {0.5f, 0.25f}, 0);
  SpriteRenderer& half = Place("half", {-0.5f, 0.5f}, 2);
  // Blue can be hue shifted and red can be tinted and flashed. When red is later given blue's
  // material, it takes over the hue shift of 120 set a few steps before.
  Declare(blue.material, {"_HsvShift"});
  Declare(red.material, {"_Color", "_MaskColor", "_MaskAmount"});
  SceneObject& holder = world_.CreateObject("Holder");
  holder.transform().position({-2, -2});
  // Null until the step that places a new sprite. The steps capture it by reference, so those
  // after that one find the object through it and must not run earlier.
  SceneObject* extra = nullptr;
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  // Each step starts from the world the one before left behind, so the order matters: no step may
  // touch a sprite that an earlier one has destroyed.
  const std::vector<Step> steps = {
      {"as placed", [] {}},
      {"moved", [&] { red.transform().position({1.5f, -0.75f}); }},
      {"turned and grown", [&] {
         red.transform().localRotation(Quaternion::Euler(0, 0, 30));
         red.transform().localScale({1.5f, 2, 1});
       }},
      {"another sprite", [&] { red.sprite = Resources::Load<Sprite>("Sprites/white"); }},
      {"recoloured", [&] { red.color = {0.25f, 0.5f, 1, 0.7f}; }},
      {"flipped", [&] { half.flipX = true; }},
      {"mirrored by its scale as well", [&] { half.transform().localScale({-1, 1, 1}); }},
      {"turned upside down by its scale", [&] { half.transform().localScale({-1, -1, 1}); }},
      {"its sprite taken away", [&] { half.sprite = nullptr; }},
      {"moved while it has none", [&] { half.transform().position({1, 1}); }},
      {"given it back", [&] { half.sprite = Resources::Load<Sprite>("Sprites/half"); }},
      {"given another", [&] { half.sprite = Resources::Load<Sprite>("Sprites/blue"); }},
      {"the light dimmed", [&] { world_.Get<RenderSettings>().ambientLight = {0.5f, 0.75f, 1, 1}; }},
      {"the light dimmed before a colour came back", [&] {
         // Both factors of red's colour change in one step, so a kept tint that followed only one
         // of them would show.
         world_.Get<RenderSettings>().ambientLight = {1, 0.5f, 0.5f, 1};
         red.color = Color::white();
       }},
      {"hue shifted", [&] { blue.material.SetFloat("_HsvShift", 120); }},
      {"tinted", [&] { red.material.SetColor("_Color", {0.5f, 1, 0.25f, 0.8f}); }},
      {"flashed", [&] {
         red.material.SetColor("_MaskColor", Color::white());
         red.material.SetFloat("_MaskAmount", 0.6f);
       }},
      {"the flash over", [&] { red.material.SetFloat("_MaskAmount", 0); }},
      {"given the other's material", [&] { red.material = blue.material; }},
      {"disabled", [&] { red.enabled(false); }},
      {"enabled again", [&] { red.enabled(true); }},
      {"its object inactive", [&] { blue.sceneObject().SetActive(false); }},
      {"active again", [&] { blue.sceneObject().SetActive(true); }},
      {"under a parent that moves", [&] {
         // The holder moves after red is attached, so red's place changes through its parent
         // alone.
         red.transform().SetParent(&holder.transform());
         holder.transform().position({-1, 1});
       }},
      {"its parent inactive", [&] { holder.SetActive(false); }},
      {"its parent active again", [&] { holder.SetActive(true); }},
      {"on a layer the camera leaves out", [&] {
         // The mask stays like this for the remaining steps. Red is seen again because it goes
         // back to layer 0, not because the mask is reset.
         camera_->cullingMask = ~(1u << 12);
         red.sceneObject().layer(12);
       }},
      {"back on a layer it sees", [&] { red.sceneObject().layer(0); }},
      {"the parent's group on top", [&] {
         // With its own order of -5 red would lie below blue at 0 and half at 2. The group's 3
         // lifts it above both, and the -3 of the next step puts it below both.
         red.sortingOrder = -5;
         holder.AddComponent<SortingGroup>().sortingOrder = 3;
       }},
      {"the group below", [&] { holder.GetComponent<SortingGroup>()->sortingOrder = -3; }},
      {"out of the group", [&] { red.transform().SetParent(nullptr); }},
      {"a new sprite", [&] { extra = &Place("white", {0, 0}, 9).sceneObject(); }},
      {"the new one without its sprite, moved", [&] {
         extra->GetComponent<SpriteRenderer>()->sprite = nullptr;
         extra->transform().position({-1.5f, 1});
       }},
      {"the new one's sprite back", [&] {
         extra->GetComponent<SpriteRenderer>()->sprite = Resources::Load<Sprite>("Sprites/white");
       }},
      {"the new sprite destroyed", [&] { world_.DestroyImmediate(*extra); }},
      {"a sprite destroyed", [&] { world_.DestroyImmediate(blue.sceneObject()); }},
      {"one to be destroyed at the frame's end", [&] { world_.Destroy(half.sceneObject()); }},
  };
  // Copies the pixels out, as the next drawing goes over the same surface. The pitch is in bytes,
  // so a quarter of it is the length of a row in pixels, padding included.
  const auto picture = [&] {
    const auto* pixels = static_cast<const Uint32*>(surface_->pixels);
    return std::vector<Uint32>(pixels, pixels + kSide * surface_->pitch / 4);
  };
  SceneRenderer kept(*context_);
  for (const Step& step : steps) {
    step.change();
    // The kept renderer draws first and its picture is copied; then a new one draws the same world
    // for comparison. What is expected is thus never written down, and a new step needs only its
    // change.
    Draw(kept);
    const std::vector<Uint32> drawn = picture();
    Draw();
    EXPECT_TRUE(drawn == picture()) << step.what;
  }
}

// The order kept from the last frame is used only while it still holds.
TEST_F(SpriteDrawing, AKeptRendererFollowsOrdersThatChange) {
  MakeImage("Sprites/red", 16, 16, kRed);
  MakeImage("Sprites/blue", 16, 16, kBlue);
  UseResources();
  SpriteRenderer& red = Place("red", {0, 0}, 1);
  SpriteRenderer& blue = Place("blue", {0, 0}, 0);
  SceneRenderer kept(*context_);
  Draw(kept);
  EXPECT_EQ(Pixel(80, 80), kRed);
  // Red drops from above blue's 0 to below it, so an order kept from the first frame would now be
  // wrong.
  red.sortingOrder = -1;
  Draw(kept);
  EXPECT_EQ(Pixel(80, 80), kBlue);
  blue.sortingLayerName = "Nowhere";  // an unknown layer draws as "Default": the creation order decides
  red.sortingOrder = 0;
  blue.sortingOrder = 0;
  Draw(kept);
  EXPECT_EQ(Pixel(80, 80), kBlue);
  // A layer's place follows its name, and the list, whatever was kept.
  SortingLayers::Define({"Default", "Top"});
  Draw(kept);
  EXPECT_EQ(Pixel(80, 80), kBlue);
  red.sortingLayerName = "Top";
  Draw(kept);
  EXPECT_EQ(Pixel(80, 80), kRed) << "the name changed";
  // Red is still in "Top" and blue's unknown name still means "Default", but "Default" is now last
  // in the list and so lies above.
  SortingLayers::Define({"Top", "Default"});
  Draw(kept);
  EXPECT_EQ(Pixel(80, 80), kBlue) << "the list changed, the names did not";
  SortingLayers::Define({});
}

// A world made where a drawn one was, with as many components, is walked anew.
TEST_F(SpriteDrawing, AWorldMadeWhereADrawnOneWasIsWalkedAnew) {
  MakeImage("Sprites/red", 16, 16, kRed);
  MakeImage("Sprites/blue", 16, 16, kBlue);
  UseResources();
  SceneRenderer kept(*context_);
  // The optional builds both worlds in the same storage with the same objects and components.
  // Neither the address nor the count tells them apart; only the sprite differs.
  std::optional<World> world;
  for (const Color32 colour : {kRed, kBlue}) {
    world.emplace("again");
    world->CreateObject("Camera").AddComponent<Camera>().backgroundColor = Color::black();
    auto& sprite = world->CreateObject("Sprite").AddComponent<SpriteRenderer>();
    sprite.sprite = Resources::Load<Sprite>(colour == kRed ? "Sprites/red" : "Sprites/blue");
    kept.Draw(*world);
    // SDL may hold drawing commands back in a batch, so they are flushed before the surface's
    // pixels are read.
    SDL_RenderFlush(renderer_);
    EXPECT_EQ(Pixel(80, 80), colour);
    world.reset();
  }
}

TEST_F(SpriteDrawing, CamerasSeeTheirLayersAndTheirView) {
  MakeImage("Sprites/red", 16, 16, kRed);
  UseResources();
  SpriteRenderer& inside = Place("red", {0, 0});
  // 20 units are 320 pixels to the right of the middle.
  Place("red", {20, 0});  // outside the view
  SceneRenderer scene(*context_);
  Draw(scene);
  EXPECT_EQ(scene.stats().drawn, 1);
  EXPECT_EQ(scene.stats().culled, 1);

  inside.sceneObject().layer(12);
  camera_->cullingMask = ~(1u << 12);
  Draw(scene);
  EXPECT_EQ(Pixel(80, 80), kBackground);
  EXPECT_EQ(scene.stats().drawn, 0);
  // Layer 12 is visible again from here on, so it is the disabled renderer alone that keeps the
  // sprite from being drawn.
  inside.enabled(false);
  camera_->cullingMask = ~0u;
  Draw(scene);
  EXPECT_EQ(Pixel(80, 80), kBackground);
}

TEST_F(SpriteDrawing, ASecondCameraDrawsIntoItsTexture) {
  MakeImage("Sprites/red", 16, 16, kRed);
  WriteFile("Minimap.json", R"({"type": "RenderTexture", "width": 32, "height": 32})");
  UseResources();
  Place("red", {0, 0});
  SceneObject& second = world_.CreateObject("Minimap camera");
  auto& minimap = second.AddComponent<Camera>();
  minimap.targetTexture = Resources::Load<RenderTexture>("Minimap");
  ASSERT_NE(minimap.targetTexture, nullptr);
  // The size is half the height of the view: 2 units over 32 pixels. The sprite therefore covers
  // pixels 8 to 23 each way, with (16, 16) inside it and (2, 2) on the background.
  minimap.orthographicSize = 1;  // 16 pixels a unit again, in 32 pixels
  minimap.backgroundColor = Color::green();
  Draw();
  SDL_Texture* target = context_->Target(*minimap.targetTexture);
  ASSERT_NE(target, nullptr);
  // SDL reads pixels from the current target, so the minimap's texture is made the target for the
  // reading, and the screen is put back afterwards.
  SDL_SetRenderTarget(renderer_, target);
  Uint32 pixels[32 * 32];
  ASSERT_EQ(SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels, 32 * 4), 0);
  SDL_SetRenderTarget(renderer_, nullptr);
  EXPECT_EQ(pixels[16 * 32 + 16], 0xFFFF0000u) << "the sprite in the middle";
  EXPECT_EQ(pixels[2 * 32 + 2], 0xFF00FF00u) << "the minimap's background at its corner";
  EXPECT_EQ(Pixel(80, 80), kRed) << "the main camera still draws the screen";
}

TEST_F(SpriteDrawing, SheetFramesAreSpritesOfTheirOwn) {
  MakeImage("Sprites/hero", 32, 16, [](int x, int) { return x < 16 ? kRed : kBlue; });
  WriteFile("Sprites/heroSheet.json",
            R"({"type": "SpriteSheet", "image": "Sprites/hero", "cellWidth": 16, "cellHeight": 16,
                "columns": 2, "cellCount": 2})");
  UseResources();
  const SpriteSheet* sheet = Resources::Load<SpriteSheet>("Sprites/heroSheet");
  ASSERT_NE(sheet, nullptr);
  ASSERT_NE(sheet->Frame("hero_1"), nullptr);
  SpriteRenderer& renderer = Place("hero", {0, 0});
  renderer.sprite = sheet->Frame("hero_1");
  Draw();
  EXPECT_EQ(Pixel(80, 80), kBlue);
  // One cell spans x 72 to 87. The whole image, 32 pixels wide, would reach from 64 to 95 and
  // cover this pixel.
  EXPECT_EQ(Pixel(71, 80), kBackground) << "one cell wide";
  EXPECT_EQ(renderer.sprite->name(), "hero_1");
}

TEST_F(SpriteDrawing, BadImagesAndPositionsAreLoggedAndDrawnSafely) {
  WriteFile("Sprites/broken.png", "not an image at all");
  MakeImage("Sprites/red", 16, 16, kRed);
  UseResources();
  LogCapture log;
  Place("broken", {0, 0});
  Draw();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot read the image"));
  EXPECT_EQ(Pixel(80, 80), (Color32{255, 0, 255, 255})) << "the placeholder shows where it is";

  // An image that went missing after the index was made.
  SpriteRenderer& gone = Place("red", {3, 3});
  // The sprite is known but has not been drawn yet, so its image is first read in the next Draw,
  // when the file is gone.
  std::filesystem::remove(folder_ / "Sprites/red.png");
  Draw();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "red.png"));
  // A position and a camera size that are not numbers go through one drawing together. The
  // placeholder of the broken sprite, still at the origin, is what shows that the view is usable.
  gone.transform().position({NAN, 0, 0});
  camera_->orthographicSize = NAN;
  Draw();
  EXPECT_EQ(Pixel(80, 80), (Color32{255, 0, 255, 255})) << "a camera of no size draws at the default size";
}

TEST_F(SpriteDrawing, BrokenSheetsAreRefusedNamingTheFile) {
  MakeImage("Sprites/hero", 16, 16, kRed);
  WriteFile("Sprites/badSheet.json",
            R"({"type": "SpriteSheet", "image": "Sprites/hero", "frames": [{"name": "a", "width": 0, "height": 4}]})");
  UseResources();
  // The exception is caught by hand because its text is checked: it must name both the sheet and
  // the frame, here the one at index 0 with a width of 0. FAIL is reached only if the load does
  // not throw.
  try {
    Resources::Load<SpriteSheet>("Sprites/badSheet");
    FAIL() << "a frame of no size";
  } catch (const AssetError& error) {
    EXPECT_NE(std::string(error.what()).find("badSheet"), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("frames[0]"), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace engine::test
