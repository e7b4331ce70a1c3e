/*
 * Finds a clip's length, looks up or creates its tracks by path, and samples one track at a given
 * time into a pose whose flags tell which channels it has.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>

namespace engine::animation {

// The longest channel of any track decides; a clip without tracks has length 0.
float AnimationClip::length() const {
  float l = 0;
  for (const Track& t : tracks)
    l = std::max({l, t.position.length(), t.rotation.length(), t.scale.length(), t.color.length()});
  return l;
}

// Asking twice for one path gives the same track; an unknown path adds an empty one.
Track& AnimationClip::TrackFor(const std::string& path) {
  for (Track& t : tracks)
    if (t.path == path) return t;
  tracks.push_back({});
  tracks.back().path = path;
  return tracks.back();
}

TrackPose Sample(const Track& track, float time) {
  auto lerp3 = [](const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; };
  auto lerpC = [](const Color& a, const Color& b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                 a.a + (b.a - a.a) * t};
  };
  TrackPose p;
  // An empty channel leaves its flag false and is not evaluated, so check the flag before using
  // the value.
  if ((p.hasPosition = !track.position.empty())) p.position = track.position.Evaluate(time, lerp3);
  // Euler keys blend per angle, so a key pair can turn past 180 degrees when authored so.
  if ((p.hasRotation = !track.rotation.empty()))
    p.rotationEuler = track.rotation.Evaluate(time, lerp3);
  if ((p.hasScale = !track.scale.empty())) p.scale = track.scale.Evaluate(time, lerp3);
  if ((p.hasColor = !track.color.empty())) p.color = track.color.Evaluate(time, lerpC);
  return p;
}

}  // namespace engine::animation
