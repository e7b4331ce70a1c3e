#pragma once
// A sound player on a scene object: one main voice (Play/Stop, optionally looping) and any
// number of overlapping one-shots. Positional sounds are heard from the object's position.
// Disabling or destroying the source stops everything it plays.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  bool playOnAwake = false;

  float volume() const { return volume_; }
  void SetVolume(float volume);
  float pitch() const { return pitch_; }
  void SetPitch(float pitch) { pitch_ = pitch; }  // applies from the next Play
  // 0: everywhere alike; 1: fades with distance (see VoiceSettings).
  float spatialBlend() const { return spatialBlend_; }
  void SetSpatialBlend(float blend);
  float minDistance() const { return minDistance_; }
  float maxDistance() const { return maxDistance_; }
  void SetMinDistance(float d);
  void SetMaxDistance(float d);

  // Starts the clip from the beginning (restarting it when it plays already).
  void Play();
  void Stop();  // the main voice and every one-shot
  void Pause();
  void UnPause();
  // Mixed with whatever plays; stops with Stop.
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
  // The main voice or any one-shot is sounding (a muted loop counts as playing).
  bool isPlaying() const;
  float time() const;  // seconds into the main voice's clip

  // Fades of the main voice on real time: in from silence, or out and stop.
  void FadeIn(float seconds);
  void FadeOut(float seconds);

  void Awake() override;
  void Update() override;
  void OnDisable() override { Stop(); }
  void OnDestroy() override { Stop(); }

 private:
  AudioSystem& System() const;
  VoiceSettings Settings(float volumeScale) const;
  void Prune();

  float volume_ = 1, pitch_ = 1, spatialBlend_ = 0, minDistance_ = 1, maxDistance_ = 500;
  VoiceId main_ = 0;
  bool paused_ = false;
  struct Shot {
    VoiceId id;
    float scale;
  };
  std::vector<Shot> shots_;
};

}  // namespace engine
