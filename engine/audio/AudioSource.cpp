/*
 * Gives a scene object one main voice plus overlapping one-shots by holding voice ids and
 * forwarding changes to AudioSystem, which owns the voices themselves. Volume and spatial values
 * are clamped and kept here, then pushed to voices already started, while Settings gathers them
 * for new ones. Voices can end inside AudioSystem without notice, so Prune drops ids that no
 * longer play before a new one-shot and during Update.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine {

AudioSystem& AudioSource::System() const {
  return AudioSystem::Of(engine());
}

// Looping is off here because one-shots use these settings as they are; Play sets it for the main
// voice.
VoiceSettings AudioSource::Settings(float volumeScale) const {
  VoiceSettings s;
  s.loop = false;
  s.volume = volume_ * volumeScale;
  s.pitch = pitch_;
  s.spatialBlend = spatialBlend_;
  s.minDistance = minDistance_;
  s.maxDistance = maxDistance_;
  s.position = transform().position();
  return s;
}

void AudioSource::Prune() {
  AudioSystem& sys = System();
  // A paused voice also reports that it is not playing, so the flag keeps its id for UnPause.
  std::erase_if(shots_, [&](const Shot& s) { return !sys.IsPlaying(s.id) && !paused_; });
  if (main_ && !paused_ && !sys.IsPlaying(main_)) main_ = 0;
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  AudioSystem& sys = System();
  if (main_) sys.SetVolume(main_, volume_);
  // Each shot keeps its own scale, so volume 0.5 with scale 0.8 gives 0.4.
  for (const Shot& s : shots_) sys.SetVolume(s.id, volume_ * s.scale);
}

void AudioSource::SetSpatialBlend(float blend) {
  spatialBlend_ = std::clamp(blend, 0.0f, 1.0f);
  AudioSystem& sys = System();
  if (main_) sys.SetSpatial(main_, spatialBlend_, minDistance_, maxDistance_);
  for (const Shot& s : shots_) sys.SetSpatial(s.id, spatialBlend_, minDistance_, maxDistance_);
}

void AudioSource::SetMinDistance(float d) {
  minDistance_ = std::max(0.0f, d);
  // Passing the unchanged blend sends all three spatial values to the live voices again.
  SetSpatialBlend(spatialBlend_);
}

void AudioSource::SetMaxDistance(float d) {
  maxDistance_ = std::max(0.0f, d);
  SetSpatialBlend(spatialBlend_);
}

void AudioSource::Play() {
  AudioSystem& sys = System();
  if (main_) sys.Stop(main_);
  main_ = 0;
  paused_ = false;
  if (!clip) return;
  VoiceSettings s = Settings(1);
  s.loop = loop;
  main_ = sys.Play(clip, s);
}

void AudioSource::Stop() {
  // Looked up directly because System() would add an AudioSystem when there is none, merely to
  // stop nothing.
  AudioSystem* sys = engine().GetSubsystem<AudioSystem>();
  if (sys) {
    if (main_) sys->Stop(main_);
    for (const Shot& s : shots_) sys->Stop(s.id);
  }
  main_ = 0;
  shots_.clear();
  paused_ = false;
}

void AudioSource::Pause() {
  if (paused_) return;
  paused_ = true;
  AudioSystem& sys = System();
  if (main_) sys.Pause(main_, true);
  for (const Shot& s : shots_) sys.Pause(s.id, true);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  AudioSystem& sys = System();
  if (main_) sys.Pause(main_, false);
  for (const Shot& s : shots_) sys.Pause(s.id, false);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!oneShot) return;
  Prune();
  const float scale = std::max(0.0f, volumeScale);
  if (VoiceId id = System().Play(oneShot, Settings(scale))) shots_.push_back({id, scale});
}

bool AudioSource::isPlaying() const {
  if (paused_) return false;
  const AudioSystem* sys = engine().GetSubsystem<AudioSystem>();
  if (!sys) return false;
  if (main_ && sys->IsPlaying(main_)) return true;
  return std::any_of(shots_.begin(), shots_.end(),
                     [&](const Shot& s) { return sys->IsPlaying(s.id); });
}

float AudioSource::time() const {
  const AudioSystem* sys = engine().GetSubsystem<AudioSystem>();
  return sys && main_ ? sys->Time(main_) : 0;
}

void AudioSource::FadeIn(float seconds) {
  if (!main_ || !System().IsPlaying(main_)) Play();
  if (!main_) return;
  // The gain drops to 0 first: Fade starts from the current gain, and SetFadeGain would cancel a
  // fade already begun.
  System().SetFadeGain(main_, 0);
  System().Fade(main_, 1, seconds, false);
}

void AudioSource::FadeOut(float seconds) {
  if (main_) System().Fade(main_, 0, seconds, true);
}

void AudioSource::Awake() {
  if (playOnAwake && clip) Play();
}

void AudioSource::Update() {
  // Position has no effect on gain at blend 0, so such sources skip the work.
  if (spatialBlend_ <= 0 || (!main_ && shots_.empty())) return;
  Prune();
  AudioSystem& sys = System();
  const glm::vec3 p = transform().position();
  if (main_) sys.SetPosition(main_, p);
  for (const Shot& s : shots_) sys.SetPosition(s.id, p);
}

}  // namespace engine
