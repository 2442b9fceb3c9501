#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/scene/Component.h"

namespace engine {

// Plays sounds at its object. Without a sound device (a server, a test) it only
// keeps the record of what it was asked to play, which the front-end drains.
class AudioSource : public Component {
 public:
  const AudioClip* clip = nullptr;
  float volume = 1;
  bool loop = false;
  bool playOnAwake = false;

  void Play();
  void PlayOneShot(const AudioClip& sound, float volumeScale = 1);
  void Stop();
  bool isPlaying() const { return playing_; }

  struct Played {
    const AudioClip* clip;
    float volume;
    bool oneShot;  // PlayOneShot's, beside the source's own sound
  };
  // What was started since the last drain, oldest first.
  const std::vector<Played>& played() const { return played_; }
  std::vector<Played> DrainPlayed();

  void Fields(FieldVisitor& visitor) override;

 protected:
  void Awake() override;

 private:
  std::vector<Played> played_;
  bool playing_ = false;
};

}  // namespace engine
