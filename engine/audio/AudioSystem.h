#pragma once
// The sound output: opens SDL_mixer and keeps the list of voices (clips playing). What is
// playing, for how long and at which volume is tracked here on real frame time, the same with
// or without a sound device: without one the mixer runs on SDL's silent driver, and when even
// that fails nothing is mixed, yet voices still start, fade, loop and end on time.
// One AudioSystem exists at a time (the mixer is one per process).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace engine {

class Transform;

enum class AudioOutput {
  Device,  // a sound device plays the mix
  Silent,  // no device: the mixer runs on the silent driver
  None     // no mixer at all: voices are only tracked
};

using VoiceId = std::uint64_t;

struct VoiceSettings {
  bool loop = false;
  float volume = 1;
  float pitch = 1;  // playback rate; also shortens or lengthens the voice
  // 0: heard the same everywhere; 1: fades with distance from the listener between
  // minDistance and maxDistance (volume minDistance / distance, held beyond maxDistance).
  float spatialBlend = 0;
  float minDistance = 1;
  float maxDistance = 500;
  glm::vec3 position{0};
};

struct AudioSystemConfig {
  bool silent = false;     // do not try a sound device
  bool trackOnly = false;  // open no mixer at all (what a machine without SDL audio gets)
  int frequency = 44100;
  int channels = 2;
  int chunkSize = 1024;
};

class AudioSystem : public Subsystem {
 public:
  explicit AudioSystem(AudioSystemConfig config = {});
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The system of `engine`, added when missing. Register it before the first frame.
  static AudioSystem& Of(Engine& engine);

  AudioOutput output() const { return output_; }

  // Starts a voice; 0 when there is no clip.
  VoiceId Play(const std::shared_ptr<AudioClip>& clip, const VoiceSettings& settings);
  void Stop(VoiceId id);
  void StopAll();
  bool IsPlaying(VoiceId id) const;
  void Pause(VoiceId id, bool paused);
  // Seconds into the clip (wrapping for loops); 0 for an ended voice.
  float Time(VoiceId id) const;
  void SetVolume(VoiceId id, float volume);
  void SetPosition(VoiceId id, const glm::vec3& position);
  void SetSpatial(VoiceId id, float blend, float minDistance, float maxDistance);
  // Moves the voice's fade gain (1 = none) to `to` over `seconds` of real time, then stops the
  // voice when stopAtEnd. A new fade replaces the running one.
  void Fade(VoiceId id, float to, float seconds, bool stopAtEnd);
  void SetFadeGain(VoiceId id, float gain);

  // The listener's volume scales everything (the game's sound switch).
  float listenerVolume() const { return listenerVolume_; }
  void SetListenerVolume(float volume);
  // Where positional voices are heard from; the world origin when none is set (or it is gone).
  void SetListener(Transform* listener);
  glm::vec3 listenerPosition() const;

  // What would be heard now, for tests and the debug overlay.
  struct Playing {
    VoiceId id;
    std::string clip;
    bool loop;
    float gain;  // volume x fade x distance x listener volume
    float time;
  };
  std::vector<Playing> NowPlaying() const;
  size_t voiceCount() const { return voices_.size(); }

  void FrameUpdate(float dt, float unscaledDt) override;

 private:
  struct Voice {
    VoiceId id;
    std::shared_ptr<AudioClip> clip;
    VoiceSettings settings;
    int channel = -1;
    double elapsed = 0;  // real seconds since it started
    bool paused = false;
    float fade = 1, fadeFrom = 1, fadeTo = 1, fadeTime = 0, fadeDuration = 0;
    bool fading = false, stopAfterFade = false;
  };

  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;
  float Gain(const Voice& v) const;
  double Length(const Voice& v) const;
  void Apply(const Voice& v) const;
  void Release(Voice& v);
  int TakeChannel();

  AudioSystemConfig config_;
  AudioOutput output_ = AudioOutput::None;
  bool sdlAudio_ = false;
  std::vector<Voice> voices_;
  std::vector<bool> channelBusy_;
  VoiceId nextId_ = 1;
  float listenerVolume_ = 1;
  Transform* listener_ = nullptr;
  std::weak_ptr<const void> listenerLife_;
  bool warnedChannels_ = false;
};

}  // namespace engine
