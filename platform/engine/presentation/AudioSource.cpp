/*
 * Keeps a playing flag and a bounded list of started sounds, which DrainPlayed hands over.
 */
#include "engine/presentation/AudioSource.h"

#include "engine/assets/Fields.h"

namespace engine {

namespace {
// Bounds the record when nobody drains it (a headless run).
constexpr std::size_t kMaxRecorded = 64;
}  // namespace

void AudioSource::Play() {
  // Without a clip the call leaves the flag and the record as they were.
  if (!clip) return;
  playing_ = true;
  // At 64 entries the oldest makes room for the newest.
  if (played_.size() >= kMaxRecorded) played_.erase(played_.begin());
  played_.push_back({clip, volume, false});
}

void AudioSource::PlayOneShot(const AudioClip& sound, float volumeScale) {
  if (played_.size() >= kMaxRecorded) played_.erase(played_.begin());
  // The scale multiplies the source's volume as it is now: 0.5 and 0.5 record 0.25.
  played_.push_back({&sound, volume * volumeScale, true});
}

void AudioSource::Stop() { playing_ = false; }

std::vector<AudioSource::Played> AudioSource::DrainPlayed() {
  std::vector<Played> drained;
  // Swapping empties the record without copying entries.
  drained.swap(played_);
  return drained;
}

void AudioSource::Awake() {
  if (playOnAwake) Play();
}

void AudioSource::Fields(FieldVisitor& visitor) {
  visitor.Field("clip", clip);
  visitor.Field("volume", volume);
  visitor.Field("loop", loop);
  visitor.Field("playOnAwake", playOnAwake);
}

}  // namespace engine
