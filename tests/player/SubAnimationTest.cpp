// A paper-doll layer keeps the frame it matched until the body's sprite or its
// own list changes: after every kind of change it must show what a layer that
// has never matched anything shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/presentation/SpriteRenderer.h"
#include "engine/runtime/Clock.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "player/SubAnimation.h"
#include "tests/support/TempFolder.h"

namespace kv {
namespace {

using engine::Sprite;
using engine::SpriteRenderer;

class SubAnimationTest : public ::testing::Test {
 protected:
  SubAnimationTest() {
    // The resources folder is read whole at the first load: every frame is written first.
    std::vector<std::string> frames{"Body/Down_0", "Body/Down_1", "Body/Up_0", "Body/Left_0", "Cape/Down_1"};
    for (const char* sheet : {"Hair", "Hat"})
      for (const char* frame : {"/Down_0", "/Down_1", "/Up_0"}) frames.push_back(std::string(sheet) + frame);
    // None of these names matches a body frame, so they only serve to make a list long.
    for (int i = 0; i < 40; ++i) frames.push_back("Cape/Side_" + std::to_string(i));
    for (const std::string& frame : frames) {
      const std::filesystem::path file = folder.path() / ("Sprites/" + frame + ".png");
      std::filesystem::create_directories(file.parent_path());
      // Empty files are enough, since sprites are compared by pointer and path and never by their
      // pixels.
      std::ofstream(file) << "";
    }
    engine::Resources::SetRoot(folder.path());
    body.sprite = Frame("Body/Down_0");
    kept = &Layer();
  }
  // The root is set through a static call and would outlast the fixture. It is cleared here,
  // before the folder member is destroyed.
  ~SubAnimationTest() override { engine::Resources::SetRoot({}); }

  // A frame of a sheet: frames of different sheets share their names.
  static const Sprite* Frame(const std::string& path) { return engine::Resources::Load<Sprite>("Sprites/" + path); }
  // The order is fixed, as the cases pick by index: 0 is Down_0, 1 is Down_1 and 2 is Up_0.
  std::vector<const Sprite*> Frames(const std::string& sheet) {
    return {Frame(sheet + "/Down_0"), Frame(sheet + "/Down_1"), Frame(sheet + "/Up_0")};
  }
  // Each layer gets its own object and renderer but follows the shared body. Its list stays
  // unassigned until a test fills it.
  SubAnimation& Layer() {
    engine::SceneObject& object = world.CreateObject("Layer");
    auto& layer = object.AddComponent<SubAnimation>();
    layer.renderer = &object.AddComponent<SpriteRenderer>();
    layer.sourceAnimation = &body;
    return layer;
  }
  void Frame() {
    clock.Advance(0.1);
    world.Step();
  }
  // What a new layer over the same body and list shows.
  const Sprite* Fresh() {
    SubAnimation& fresh = Layer();
    // The source is copied too, because the last change points the kept layer at a body other than
    // the one Layer() sets.
    fresh.sourceAnimation = kept->sourceAnimation;
    fresh.spritesToAnimate = kept->spritesToAnimate;
    // The new layer needs a step to match its first frame. The same step runs the kept layer
    // again, so a caller must read that layer's sprite before calling Fresh.
    Frame();
    // Read before the layer and its renderer are destroyed. The sprite itself comes from the
    // resources, not from the layer.
    const Sprite* shown = fresh.renderer->sprite;
    world.Destroy(fresh.sceneObject());
    return shown;
  }

  engine::test::TempFolder folder;
  // Declaration order matters from here on: the world is built with the clock, the scope with the
  // world, and the body is created in that world.
  engine::ManualClock clock;
  engine::World world{"doll", clock};
  engine::World::Scope scope{world};
  SpriteRenderer& body = world.CreateObject("Body").AddComponent<SpriteRenderer>();
  SubAnimation* kept = nullptr;
};

TEST_F(SubAnimationTest, AfterEveryChangeTheLayerShowsWhatANewLayerShows) {
  const std::vector<const Sprite*> hair = Frames("Hair");
  const std::vector<const Sprite*> hat = Frames("Hat");
  std::vector<const Sprite*> longList;
  for (int i = 0; i < 40; ++i) longList.push_back(Frame("Cape/Side_" + std::to_string(i)));
  // The only entry named like a body frame stands last, at index 40 of 41, so a match has to
  // search the whole list.
  longList.push_back(Frame("Cape/Down_1"));
  struct Change {
    const char* what;
    std::function<void()> apply;
    const char* shown;  // the frame's path, empty for none
  };
  // The changes run in order on one layer, and each starts from what the one before left.
  // "nothing" expects Down_1, for example, because the body moved there a step earlier. Moving or
  // removing an entry changes what later ones should show.
  const Change changes[] = {
      {"the first list", [&] { kept->spritesToAnimate = hair; }, "Sprites/Hair/Down_0"},
      {"the body's next frame", [&] { body.sprite = Frame("Body/Down_1"); }, "Sprites/Hair/Down_1"},
      {"nothing", [] {}, "Sprites/Hair/Down_1"},
      {"a list that differs in one sprite", [&] { kept->spritesToAnimate = {hair[0], hat[1], hair[2]}; },
       "Sprites/Hat/Down_1"},
      {"another list of the same length copied over it", [&] { kept->spritesToAnimate = hat; }, "Sprites/Hat/Down_1"},
      {"a list whose earlier sprite has the name",
       [&] { kept->spritesToAnimate = {hair[1], hat[1], hat[2]}; }, "Sprites/Hair/Down_1"},
      {"the list emptied", [&] { kept->spritesToAnimate.clear(); }, ""},
      {"the list back", [&] { kept->spritesToAnimate = hair; }, "Sprites/Hair/Down_1"},
      {"another sprite drawn on the layer", [&] { kept->renderer->sprite = hat[2]; }, "Sprites/Hair/Down_1"},
      {"the same name from another sheet", [&] { body.sprite = hat[0]; }, "Sprites/Hair/Down_0"},
      {"a frame the list has no sprite for", [&] { body.sprite = Frame("Body/Left_0"); }, ""},
      {"the body showing nothing", [&] { body.sprite = nullptr; }, ""},
      {"the body showing again", [&] { body.sprite = Frame("Body/Up_0"); }, "Sprites/Hair/Up_0"},
      {"a long list",
       [&] {
         // Body and list change within the same frame, so the layer has to match the new name
         // against the new list.
         body.sprite = Frame("Body/Down_1");
         kept->spritesToAnimate = longList;
       },
       "Sprites/Cape/Down_1"},
      {"one that differs in its last sprite",
       [&] {
         // Same length and the same first 40 sprites as before: only a check that reaches the last
         // entry, or notices the write, sees that Cape/Down_1 became Hat/Down_1.
         std::vector<const Sprite*> changed = longList;
         changed.back() = hat[1];
         kept->spritesToAnimate = changed;
       },
       "Sprites/Hat/Down_1"},
      {"another layer's list, written as often, copied over it",
       [&] {
         // Assigning hair again and again brings the write count of this list up to that of the
         // kept one. After the copy, the count alone may not tell the new list from the old. The
         // loop ends only because assigning raises writes().
         LayerFrames other;
         while (other.writes() < kept->spritesToAnimate.writes()) other = hair;
         kept->spritesToAnimate = other;
       },
       "Sprites/Hair/Down_1"},
      {"a null sprite in the list", [&] { kept->spritesToAnimate = {nullptr, hair[1]}; }, "Sprites/Hair/Down_1"},
      {"another body on another frame",
       [&] {
         // The list still holds only null and Hair/Down_1, so a body on Down_0 has no match and
         // the layer must go empty. The new renderer belongs to the world and outlives this
         // lambda.
         SpriteRenderer& other = world.CreateObject("Other").AddComponent<SpriteRenderer>();
         other.sprite = Frame("Body/Down_0");
         kept->sourceAnimation = &other;
       },
       ""},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.apply();
    Frame();
    // Taken before Fresh() steps the world again, which could otherwise repair a stale frame and
    // hide the failure.
    const Sprite* shown = kept->renderer->sprite;
    EXPECT_EQ(shown ? shown->path() : "", change.shown);
    EXPECT_EQ(shown, Fresh());
  }
}

}  // namespace
}  // namespace kv
