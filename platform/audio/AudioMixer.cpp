/*
 * Turns the play requests of the world's audio sources into SDL_mixer playback. Update first
 * drains new requests through Apply, then goes over the voices it tracks, dropping finished or
 * stopped ones and renewing the volume of the rest, and last follows a change of the listener's
 * pause flag. Loaded sounds are cached by file until the destructor frees them. Open must have
 * succeeded before Update does anything.
 */
#include "audio/AudioMixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "audio/AudioListener.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/presentation/AudioSource.h"
#include "engine/runtime/Log.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// A volume that is not finite counts as silence. The listener's volume multiplies in: 0.5 at a
// master volume of 0.5 gives 0.25 of MIX_MAX_VOLUME, which is 128, so 32.
int MixerVolume(float volume) {
  float scaled = (std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f) * AudioListener::volume();
  return static_cast<int>(std::lround(scaled * MIX_MAX_VOLUME));
}

}  // namespace

AudioMixer::~AudioMixer() {
  if (!open_) return;
  // Playback stops before the chunks and music are freed, and both are freed while the device is
  // still open.
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  for (auto& [file, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  for (auto& [file, music] : music_)
    if (music) Mix_FreeMusic(music);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioMixer::Open() {
  if (open_) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning("sound: no sound device ({}); the run is silent", SDL_GetError());
    return false;
  }
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Warning("sound: cannot open the sound device ({}); the run is silent", Mix_GetError());
    // Undoes the two steps above, so that a later Open starts afresh.
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(kChannels);
  open_ = true;
  Log::Info("sound: playing on the {} audio driver", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?");
  return true;
}

bool AudioMixer::IsMusic(const AudioClip& clip) { return clip.path().starts_with("Music/"); }

Mix_Chunk* AudioMixer::Chunk(const AudioClip& clip) {
  auto found = chunks_.find(clip.file());
  if (found != chunks_.end()) return found->second;
  std::string full = (Resources::root() / clip.file()).string();
  Mix_Chunk* chunk = Mix_LoadWAV(full.c_str());
  if (!chunk) Log::Error("sound: cannot read \"{}\": {}", full, Mix_GetError());
  // A failed load is stored as null too, so the file is tried and reported only once.
  return chunks_[clip.file()] = chunk;
}

Mix_Music* AudioMixer::Music(const AudioClip& clip) {
  auto found = music_.find(clip.file());
  if (found != music_.end()) return found->second;
  std::string full = (Resources::root() / clip.file()).string();
  Mix_Music* music = Mix_LoadMUS(full.c_str());
  if (!music) Log::Error("sound: cannot read \"{}\": {}", full, Mix_GetError());
  return music_[clip.file()] = music;
}

void AudioMixer::Apply(const AudioSource& source) {
  for (const AudioSource::Played& played : const_cast<AudioSource&>(source).DrainPlayed()) {
    if (!played.clip) continue;
    // One-shots are not entered in voices_, so Update does not track them after this.
    bool own = !played.oneShot;
    if (IsMusic(*played.clip)) {
      if (Mix_Music* music = Music(*played.clip); music && Mix_PlayMusic(music, -1) == 0) {
        Mix_VolumeMusic(MixerVolume(played.volume));
        if (own) voices_[&source] = {Ref<AudioSource>(const_cast<AudioSource*>(&source)), -1, played.volume};
      }
      continue;
    }
    Mix_Chunk* chunk = Chunk(*played.clip);
    if (!chunk) continue;
    auto voice = voices_.find(&source);
    // A source has one voice for its own clip: starting it again cuts off the earlier channel,
    // while one-shots may overlap.
    if (own && voice != voices_.end() && voice->second.channel >= 0) Mix_HaltChannel(voice->second.channel);
    int channel = Mix_PlayChannel(-1, chunk, own && source.loop ? -1 : 0);
    if (channel < 0) continue;  // every channel busy: the sound is dropped
    Mix_Volume(channel, MixerVolume(played.volume));
    // Update pauses channels only when the flag changes, so one started during a pause must be
    // held here.
    if (paused_) Mix_Pause(channel);
    if (own) voices_[&source] = {Ref<AudioSource>(const_cast<AudioSource*>(&source)), channel, played.volume};
  }
}

void AudioMixer::Update(const World& world) {
  if (!open_) return;
  for (AudioSource* source : world.FindObjectsOfType<AudioSource>()) {
    if (!source->enabled()) continue;
    Apply(*source);
  }
  // Silence what stopped sources started, and follow the volume of the others.
  std::erase_if(voices_, [](const auto& entry) {
    const Voice& voice = entry.second;
    AudioSource* source = voice.source.get();
    bool live = source && source->isPlaying() && source->isActiveAndEnabled();
    // SDL_mixer reports a paused channel as playing, so a pause does not drop its voice.
    bool sounding = voice.channel < 0 ? Mix_PlayingMusic() != 0 : Mix_Playing(voice.channel) != 0;
    if (!live || !sounding) {
      if (voice.channel < 0) Mix_HaltMusic();
      else Mix_HaltChannel(voice.channel);
      return true;
    }
    int volume = MixerVolume(source->volume);
    if (voice.channel < 0) Mix_VolumeMusic(volume);
    else Mix_Volume(voice.channel, volume);
    return false;
  });
  if (AudioListener::pause() != paused_) {
    paused_ = AudioListener::pause();
    if (paused_) {
      Mix_Pause(-1);
      Mix_PauseMusic();
    } else {
      Mix_Resume(-1);
      Mix_ResumeMusic();
    }
  }
}

int AudioMixer::ChannelOf(const AudioSource& source) const {
  auto found = voices_.find(&source);
  return found == voices_.end() ? -1 : found->second.channel;
}

bool AudioMixer::musicPlaying() const { return open_ && Mix_PlayingMusic() != 0; }
int AudioMixer::playingChannels() const { return open_ ? Mix_Playing(-1) : 0; }

}  // namespace engine
