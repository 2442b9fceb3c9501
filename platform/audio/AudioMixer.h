#pragma once

#include <SDL_mixer.h>

#include <map>
#include <string>

#include "engine/scene/Object.h"

namespace engine {

class AudioClip;
class AudioSource;
class World;

// Plays the world's audio sources through SDL_mixer: what they were asked to
// play since the last frame, one-shots and loops on channels, clips under
// "Music/" as the one looping music stream. A source that stops, is disabled or
// goes away silences what it started. Without a sound device the run goes on
// silent (logged once).
class AudioMixer {
 public:
  static constexpr int kChannels = 32;

  AudioMixer() = default;
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  bool Open();
  bool open() const { return open_; }
  // Once a frame, after the world's step.
  void Update(const World& world);

  // The channel a source's own clip plays on, or -1.
  int ChannelOf(const AudioSource& source) const;
  bool musicPlaying() const;
  int playingChannels() const;

 private:
  Mix_Chunk* Chunk(const AudioClip& clip);
  Mix_Music* Music(const AudioClip& clip);
  static bool IsMusic(const AudioClip& clip);
  void Apply(const AudioSource& source);

  bool open_ = false;
  bool paused_ = false;
  std::map<std::string, Mix_Chunk*> chunks_;
  std::map<std::string, Mix_Music*> music_;
  struct Voice {
    Ref<AudioSource> source;
    int channel = -1;  // -1: the music stream
    float volume = 1;
  };
  std::map<const AudioSource*, Voice> voices_;
};

}  // namespace engine
