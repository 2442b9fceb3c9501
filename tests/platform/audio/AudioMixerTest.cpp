/*
 * Drives the audio mixer through sources placed in a world and checks the outcome both through the
 * mixer and through SDL_mixer's own channel queries. The fixture writes small clips to a temporary
 * folder, makes that folder the resources root and opens the mixer on a driver that needs no sound
 * card. Each test changes a source or the listener and then calls Update before it looks, since
 * that is where the mixer takes up the state of the world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "audio/AudioListener.h"
#include "audio/AudioMixer.h"
#include "engine/EngineTypes.h"
#include "engine/assets/Resources.h"
#include "engine/presentation/AudioSource.h"
#include "engine/runtime/Log.h"
#include "engine/scene/World.h"

namespace engine::test {
namespace {

// A second of a tone as 16-bit mono PCM in a WAV file.
void WriteTone(const std::filesystem::path& file) {
  constexpr std::uint32_t kRate = 22050, kSamples = kRate;
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out << "RIFF";
  // The RIFF size counts what follows its own field: 36 bytes of headers and 22050 samples of 2
  // bytes, so 36 + 44100 = 44136.
  u32(36 + kSamples * 2);
  out << "WAVEfmt ";
  u32(16), u16(1), u16(1), u32(kRate), u32(kRate * 2), u16(2), u16(16);
  out << "data";
  u32(kSamples * 2);
  // A negative sample wraps modulo 65536 into its two's complement form, so -8000 is written as
  // 57536. The step of 0.1 radians gives a tone near 351 Hz.
  for (std::uint32_t i = 0; i < kSamples; ++i) u16(static_cast<std::uint16_t>(std::lround(8000 * std::sin(i * 0.1))));
}

// The mixer on SDL's dummy sound driver, over a resources folder with a sound and a music clip.
class AudioMixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineTypes();
    // SDL reads this variable when audio starts, so it has to be set before the mixer opens.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    folder_ = std::filesystem::temp_directory_path() /
              ("kv-audio-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_ / "Sounds");
    std::filesystem::create_directories(folder_ / "Music");
    WriteTone(folder_ / "Sounds/tone.wav");
    WriteTone(folder_ / "Music/theme.wav");
    std::ofstream(folder_ / "Sounds/broken.wav") << "not a sound";
    Resources::SetRoot(folder_);
    ASSERT_TRUE(mixer_.Open());
  }
  void TearDown() override {
    // The pause is static state, so a test that left it on would also hold back the sounds of the
    // next one.
    AudioListener::pause(false);
    Resources::SetRoot({});
    std::filesystem::remove_all(folder_);
  }
  AudioSource& Source(const std::string& clip) {
    auto& source = world_.CreateObject("source").AddComponent<AudioSource>();
    source.clip = Resources::Load<AudioClip>(clip);
    return source;
  }

  std::filesystem::path folder_;
  World world_{"audio"};
  // Declared after the world and so destroyed before it, while the world's sources still exist.
  AudioMixer mixer_;
};

TEST_F(AudioMixerTest, PlayLoopsTheOwnClipAndStopSilencesIt) {
  AudioSource& source = Source("Sounds/tone");
  source.loop = true;
  source.Play();
  mixer_.Update(world_);
  int channel = mixer_.ChannelOf(source);
  ASSERT_GE(channel, 0);
  EXPECT_EQ(Mix_Playing(channel), 1);
  source.volume = 0.5f;
  mixer_.Update(world_);
  // A volume of -1 only queries the channel; half of 128 is 64.
  EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 2);
  source.Stop();
  mixer_.Update(world_);
  EXPECT_EQ(Mix_Playing(channel), 0);
  EXPECT_EQ(mixer_.ChannelOf(source), -1);
}

TEST_F(AudioMixerTest, OneShotsPlayBesideEachOtherAndOutliveStop) {
  AudioSource& source = Source("Sounds/tone");
  source.PlayOneShot(*source.clip, 0.25f);
  source.PlayOneShot(*source.clip);
  mixer_.Update(world_);
  EXPECT_EQ(mixer_.playingChannels(), 2);
  EXPECT_EQ(mixer_.ChannelOf(source), -1) << "one-shots are not the source's own sound";
  source.Stop();
  mixer_.Update(world_);
  EXPECT_EQ(mixer_.playingChannels(), 2);
}

TEST_F(AudioMixerTest, MusicLoopsAndGoesWithItsSource) {
  AudioSource& source = Source("Music/theme");
  source.Play();
  mixer_.Update(world_);
  EXPECT_TRUE(mixer_.musicPlaying());
  // The source reference dangles from here on, so only the mixer may be asked.
  world_.DestroyImmediate(source.sceneObject());
  mixer_.Update(world_);
  EXPECT_FALSE(mixer_.musicPlaying());
}

TEST_F(AudioMixerTest, TheListenerPausesEverything) {
  AudioSource& source = Source("Sounds/tone");
  source.loop = true;
  source.Play();
  mixer_.Update(world_);
  int channel = mixer_.ChannelOf(source);
  AudioListener::pause(true);
  mixer_.Update(world_);
  EXPECT_EQ(Mix_Paused(channel), 1);
  AudioSource& later = Source("Sounds/tone");
  later.PlayOneShot(*later.clip);
  mixer_.Update(world_);
  // Channel -1 asks for the number of paused channels: the loop and the new one-shot.
  EXPECT_EQ(Mix_Paused(-1), 2) << "a sound started while paused waits too";
  AudioListener::pause(false);
  mixer_.Update(world_);
  EXPECT_EQ(Mix_Paused(-1), 0);
  AudioListener::volume(NAN);
  EXPECT_EQ(AudioListener::volume(), 1) << "refused";
}

TEST_F(AudioMixerTest, AnUnreadableSoundIsLoggedOnceAndSilent) {
  LogCapture log;
  AudioSource& source = Source("Sounds/broken");
  // Bytes that are no sound still give a clip, so the failure has to show in the log.
  ASSERT_NE(source.clip, nullptr);
  source.Play();
  source.PlayOneShot(*source.clip);
  mixer_.Update(world_);
  EXPECT_EQ(log.Count(LogLevel::Error, "cannot read"), 1u);
  EXPECT_EQ(mixer_.playingChannels(), 0);
}

}  // namespace
}  // namespace engine::test
