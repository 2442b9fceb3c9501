/*
 * Tests timed and visual effects by building small worlds and driving them with a manual clock.
 * One fixture needs no files and steps in frames of 0.1 s, which makes fades and delays exact to
 * count. The other first writes sprite sheets and blank media files to a temporary folder, so that
 * skins and sounds can be loaded through Resources. Results are read from the components
 * themselves: colours, scales, sprites and the list of sounds played.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/presentation/SpriteRenderer.h"
#include "engine/presentation/TextLabel.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/presentation/AudioSource.h"
#include "player/effects/SFXPlay.h"
#include "player/effects/SoundOnEnable.h"
#include "player/effects/TemporaryGob.h"
#include "player/visuals/SpriteSkin.h"
#include "player/visuals/TextMeshFadeAlpha.h"
#include "player/visuals/TextMeshScaleSize.h"
#include "render/sprites/SpriteSheet.h"
#include "tests/core/definitions/DefinitionFixture.h"

namespace kv {
namespace {

using engine::LogCapture;
using engine::LogLevel;

class PlayerEffectsTest : public ::testing::Test {
 protected:
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      clock.Advance(0.1);
      world.Step();
    }
  }
  engine::SceneObject& Object(const char* name) { return world.CreateObject(name); }

  // Declared before the world, which is built from it; members are constructed in declaration
  // order.
  engine::ManualClock clock;
  engine::World world{"effects", clock};
};

// The first frame only starts the objects, so ages count from the second. At 2.1 s, 0.9 s is left
// and 0.9 * 255 = 229.5 is cut to 229; at 2.9 s, 25.5 is cut to 25. The 50 at 2.8 s fits a share
// just under 0.2, where 51 would be exact.
TEST_F(PlayerEffectsTest, ATemporaryObjectFadesOverItsLastSecondAndEnds) {
  engine::SceneObject& shortLived = Object("short");
  shortLived.AddComponent<engine::SpriteRenderer>();
  shortLived.AddComponent<TemporaryGob>().timer = 0.5f;
  engine::SceneObject& longLived = Object("long");
  auto& sprite = longLived.AddComponent<engine::SpriteRenderer>();
  longLived.AddComponent<TemporaryGob>().timer = 3;
  // A Ref tests false once its object is destroyed, so the end can be checked without touching a
  // dead object.
  const engine::Ref<engine::SceneObject> quickRef(shortLived), slowRef(longLived);
  Frames(1);  // both start
  Frames(4);
  EXPECT_EQ(quickRef->GetComponent<engine::SpriteRenderer>()->color, engine::Color::white()) << "too short to fade";
  Frames(1);
  EXPECT_FALSE(quickRef) << "gone after 0.5 s";
  Frames(16);
  EXPECT_EQ(sprite.color, engine::Color::FromColor32({255, 255, 255, 229})) << "the first step of the fade at 2.1 s";
  Frames(7);
  EXPECT_EQ(sprite.color, engine::Color::FromColor32({255, 255, 255, 50}));
  Frames(1);
  EXPECT_EQ(sprite.color, engine::Color::FromColor32({255, 255, 255, 25}));
  Frames(1);
  EXPECT_FALSE(slowRef) << "gone at 3 s";
}

TEST_F(PlayerEffectsTest, FadesAndShrinksKeepTheirDelayDeepIntoALongSession) {
  // Set before the components are added, so their delays are measured from this late time. The
  // value is 2^24, from where neighbouring floats lie 2 apart and steps of 0.1 s would be lost.
  world.time().time = 16777216;  // 194 days: a float clock would step by 2 s here
  engine::SceneObject& number = Object("number");
  auto& label = number.AddComponent<engine::TextLabel>();
  number.transform().localScale({3, 3, 1});
  auto& fade = number.AddComponent<TextMeshFadeAlpha>();
  fade.delay = 0.5f;
  auto& shrink = number.AddComponent<TextMeshScaleSize>();
  shrink.delay = 0.5f;
  // Three frames are 0.3 s, short of the 0.5 s delay; three more make 0.6 s, past it.
  Frames(3);
  EXPECT_EQ(label.color.a, 1) << "not before the delay";
  EXPECT_EQ(number.transform().localScale().x, 3);
  Frames(3);
  EXPECT_LT(label.color.a, 1);
  EXPECT_LT(number.transform().localScale().x, 3);
}

class EffectsWithFilesTest : public ::testing::Test {
 protected:
  EffectsWithFilesTest() {
    files.Write("Skins/SlimeSheet", R"({"type": "SpriteSheet", "image": "Skins/Slime",
      "frames": [{"name": "Slime_0", "width": 16, "height": 16}, {"name": "Slime_1", "x": 16, "width": 16, "height": 16}]})");
    files.Write("Sheets/Walk", R"({"type": "SpriteSheet", "image": "Skins/Slime",
      "frames": [{"name": "Walk_0", "width": 16, "height": 16}, {"name": "Walk_1", "width": 16, "height": 16},
                 {"name": "Walk_5", "width": 16, "height": 16}]})");
    // Only creates an empty file. std::ofstream makes no missing folders, so this follows the
    // writes that put a sheet under Skins/.
    for (const char* image : {"Skins/Slime.png"}) std::ofstream(engine::Resources::root() / image);
  }
  const engine::Sprite* Frame(const char* sheet, const char* name) {
    return engine::Resources::Load<engine::SpriteSheet>(sheet)->Frame(name);
  }

  test::TempResources files;
  engine::ManualClock clock;
  engine::World world{"skins", clock};
};

// The number in the current frame's name picks the skin's frame: Walk_1 becomes Slime_1. Walk_5
// asks for index 5 where the skin has only 0 and 1, so the sprite is left alone. Three such frames
// give a single warning, and the component stays enabled.
TEST_F(EffectsWithFilesTest, TheSameFrameOfTheSkinIsShownAndAFrameBeyondTheSheetIsRefused) {
  engine::SceneObject& monster = world.CreateObject("monster");
  auto& renderer = monster.AddComponent<engine::SpriteRenderer>();
  renderer.sprite = Frame("Sheets/Walk", "Walk_1");
  auto& skin = monster.AddComponent<SpriteSkin>();
  skin.folderPath = "Skins/";
  skin.newSprite = engine::Resources::Load<engine::Sprite>("Skins/Slime");
  clock.Advance(0.1);
  world.Step();
  EXPECT_EQ(renderer.sprite, Frame("Skins/SlimeSheet", "Slime_1"));
  LogCapture log;
  for (int i = 0; i < 3; ++i) {
    // Set again before every step, so each of the three frames meets the bad number afresh.
    renderer.sprite = Frame("Sheets/Walk", "Walk_5");
    clock.Advance(0.1);
    world.Step();
  }
  EXPECT_EQ(renderer.sprite, Frame("Sheets/Walk", "Walk_5")) << "left as it was";
  EXPECT_EQ(log.Count(LogLevel::Warning, "past the 2 frames"), 1u) << "told once";
  EXPECT_TRUE(skin.enabled());
}

TEST_F(EffectsWithFilesTest, SoundsOnEnablePlayTheirOwnSourceOrTheScenesSharedOne) {
  std::ofstream(engine::Resources::root() / "Chime.wav");
  const engine::AudioClip* chime = engine::Resources::Load<engine::AudioClip>("Chime");
  engine::SceneObject& shared = world.CreateObject("OnEnableSound");
  auto& sharedSource = shared.AddComponent<engine::AudioSource>();
  sharedSource.clip = chime;
  engine::SceneObject& effect = world.CreateObject("effect");
  // Inactive while its components are added and their fields filled in, so that nothing is enabled
  // before its source and clip are set.
  effect.SetActive(false);
  effect.AddComponent<SoundOnEnable>();
  auto& own = effect.AddComponent<engine::AudioSource>();
  auto& sfx = effect.AddComponent<SFXPlayOnEnable>();
  sfx.audioSource = &own;
  sfx.audioClip = chime;
  // Turned on so that the last check can see SFXPlayOnEnable turn it off.
  own.loop = true;
  for (int shown = 0; shown < 2; ++shown) {
    effect.SetActive(true);
    effect.SetActive(false);
  }
  EXPECT_EQ(sharedSource.played().size(), 2u) << "each time it is enabled";
  ASSERT_EQ(own.played().size(), 2u);
  EXPECT_EQ(own.played()[0].clip, chime);
  EXPECT_FALSE(own.loop) << "played once";
}

// All digits in the name are joined, so "A1_B2" gives 12. No digits give 0, and a number too large
// for a 32-bit int gives -1.
TEST(SpriteSkinFrameNumber, IsTheDigitsOfTheNameAndRefusesNumbersBeyondAnySheet) {
  EXPECT_EQ(SpriteSkin::FrameNumber("Slime_12"), 12);
  EXPECT_EQ(SpriteSkin::FrameNumber("Idle"), 0);
  EXPECT_EQ(SpriteSkin::FrameNumber("A1_B2"), 12);
  EXPECT_EQ(SpriteSkin::FrameNumber("Frame_99999999999"), -1);
}

}  // namespace
}  // namespace kv
