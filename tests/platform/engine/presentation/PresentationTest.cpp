/*
 * Builds one object from a JSON template and drives its animator, sprite material, text label and
 * audio source through their public calls. The template is parsed, instantiated in a World, and
 * its components are fetched back from the new object, so the checks cover reading the JSON as
 * well as the setters. A set under a name the template does not declare, or of a type it does not
 * declare for that name, must have no effect.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/presentation/Animator.h"
#include "engine/presentation/AudioSource.h"
#include "engine/EngineTypes.h"
#include "engine/presentation/SpriteRenderer.h"
#include "engine/assets/Template.h"
#include "engine/presentation/TextLabel.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// The presentation components as a template sets them: only what is declared
// there can be driven.
TEST(PresentationTest, DeclaredParametersAndPropertiesAloneTakeValues) {
  // Comes before the parsing and instantiation below, since the template names its components by
  // type as text.
  RegisterEngineTypes();
  auto prototype = Template::Parse(nlohmann::json::parse(R"({
    "name": "Slime",
    "components": [
      {"type": "Animator", "parameters": [{"name": "MOVING", "type": "Bool"}, {"name": "LookX", "type": "Float"},
                                          {"name": "start", "type": "Trigger"}, {"name": "Speed", "type": "Int"},
                                          {"name": "Speed", "type": "Float"}]},
      {"type": "SpriteRenderer", "color": "#ff000080", "material": {"properties": ["_MaskColor", "_MaskAmount"]}},
      {"type": "TextLabel", "text": "lvl 1"},
      {"type": "AudioSource", "volume": 0.5}
    ]})"),
                                   "Slime.json");
  World world("presentation");
  SceneObject& slime = world.Instantiate(*prototype);

  auto& animator = *slime.GetComponent<Animator>();
  animator.SetBool("MOVING", true);
  animator.SetFloat("LookX", -1);
  animator.SetFloat("MOVING", 5);  // a bool is not a float
  animator.SetBool("Undeclared", true);
  animator.SetTrigger("start");
  // Still true after SetFloat("MOVING", 5), so a set of the wrong type leaves the old value alone.
  EXPECT_TRUE(animator.GetBool("MOVING"));
  EXPECT_FLOAT_EQ(animator.GetFloat("LookX"), -1);
  EXPECT_FALSE(animator.GetBool("Undeclared"));
  EXPECT_TRUE(animator.IsTriggerSet("start"));
  // The template declares Speed twice, as Int and as Float, so both setters must be accepted for
  // it.
  animator.SetFloat("Speed", 2.5f);  // one value per name, whichever type set it
  EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 2.5f);
  animator.SetInteger("Speed", 3);
  EXPECT_EQ(animator.GetInteger("Speed"), 3);

  auto& renderer = *slime.GetComponent<SpriteRenderer>();
  // In "#ff000080" the last pair is the alpha, 0x80 = 128.
  EXPECT_EQ(renderer.color.ToColor32(), (Color32{255, 0, 0, 128}));
  renderer.material.SetFloat("_MaskAmount", 0.7f);
  renderer.material.SetFloat("_Other", 1);
  EXPECT_TRUE(renderer.material.HasProperty("_MaskColor"));
  EXPECT_FLOAT_EQ(renderer.material.GetFloat("_MaskAmount"), 0.7f);
  EXPECT_FALSE(renderer.material.HasProperty("_Other"));

  EXPECT_EQ(slime.GetComponent<TextLabel>()->text, "lvl 1");
  auto& audio = *slime.GetComponent<AudioSource>();
  AudioClip hit;
  audio.PlayOneShot(hit, 0.5f);
  ASSERT_EQ(audio.played().size(), 1u);
  // The source's volume of 0.5 from the template times the 0.5 of this call gives 0.25.
  EXPECT_FLOAT_EQ(audio.played()[0].volume, 0.25f);
  // Draining hands over the recorded sounds and empties the list, so a sound is not reported
  // twice.
  EXPECT_EQ(audio.DrainPlayed().size(), 1u);
  EXPECT_TRUE(audio.played().empty());
}

}  // namespace
}  // namespace engine
